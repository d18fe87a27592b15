// The window follows the page's visible area: centred at load, after a
// resize and a device turned; scaled down to fit whole where the area is
// smaller, with clicks landing on the controls (phone_test taps on them);
// enlarged by the browser's zoom, text and all.

import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';

import {openPelmor} from './harness.mjs';
import {assertCentredWhole, shown} from './placement.mjs';

let pelmor;
afterEach(() => pelmor.close());

// The window's size as designed: the client area and the caption bar.
const kDesigned = {width: 667, height: 564 + 22};

test('made smaller after load, the window is centred again, then scaled down to fit, and clicks land', async () => {
  pelmor = await openPelmor({viewport: {width: 1920, height: 1080}});
  assertCentredWhole(await shown(pelmor), '1920 x 1080');
  // A phone's viewport too, upright and turned (phone_test taps on one).
  for (const [width, height, deviceScaleFactor] of [[900, 700, 1], [600, 400, 1], [360, 740, 3], [740, 360, 3], [1280, 900, 1]]) {
    await pelmor.page.setViewport({width, height, deviceScaleFactor});
    await pelmor.nextFrames();
    const window = await shown(pelmor);
    assertCentredWhole(window, `${width} x ${height}`);
    const fit = Math.min(1, width / kDesigned.width, height / kDesigned.height);
    assert.ok(Math.abs(window.width - kDesigned.width * fit) < 1, `${width} x ${height}: ${JSON.stringify(window)}`);
    if (width === 600) {
      await pelmor.startRun('3.7', '2'); // typed into the fields and clicked, scaled
      assert.equal(await pelmor.text('Text1'), '3.7');
    }
  }
  assert.equal(await pelmor.isEnabled('cmdRestart'), true);
});

test('zooming in enlarges the window and its text on screen, step by step, and never shrinks them', async () => {
  // A zoom of z on a 1920 x 1080 screen: the page sees a device pixel ratio
  // of z and a viewport of 1920/z x 1080/z CSS pixels.
  pelmor = await openPelmor({viewport: {width: 1920, height: 1080}});
  const sizes = [];
  for (const zoom of [1, 1.1, 1.25, 1.5, 1.75, 2]) {
    await pelmor.page.setViewport({width: Math.round(1920 / zoom), height: Math.round(1080 / zoom), deviceScaleFactor: zoom});
    await pelmor.nextFrames();
    const size = await pelmor.evaluate(() => {
      const label = document.getElementById('Label1');
      const box = document.getElementById('Pelmor').getBoundingClientRect();
      return {window: box.width * devicePixelRatio, text: parseFloat(getComputedStyle(label).fontSize) * devicePixelRatio};
    });
    assertCentredWhole(await shown(pelmor), `zoom ${zoom}`);
    sizes.push({zoom, ...size});
  }
  const text = JSON.stringify(sizes);
  for (let i = 1; i < sizes.length; ++i) {
    assert.ok(sizes[i].window > sizes[i - 1].window, text);
    assert.ok(sizes[i].text > sizes[i - 1].text, text);
  }
  const at = (zoom) => sizes.find((size) => size.zoom === zoom);
  assert.ok(at(1.5).window >= 1.4 * at(1).window && at(1.5).text >= 1.4 * at(1).text, text);
});
