// At a device pixel ratio of 2 the window is scaled by 2: each site a 2 x 2
// square of device pixels, the window the same size in CSS pixels.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {isPaletteColour, openPelmor, upperSitesNotShowingTheirValue} from './harness.mjs';

let pelmor;
before(async () => {
  pelmor = await openPelmor({deviceScaleFactor: 2, probes: true});
});
after(() => pelmor.close());

test('the canvas is 802 device pixels square, shown 401 CSS pixels wide, the rest scaled alike', async () => {
  const sizes = await pelmor.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.width, r.height];
    };
    const canvas = document.getElementById('PictureFrame');
    return {canvas: [canvas.width, canvas.height], shown: box('PictureFrame'), run: box('cmdDraw'),
      client: (() => {
        const r = document.querySelector('#Pelmor .client').getBoundingClientRect();
        return [r.width, r.height];
      })()};
  });
  assert.deepEqual(sizes, {canvas: [802, 802], shown: [401, 401], run: [89, 33], client: [667, 564]});
});

test("each site of a run is a 2 x 2 square in one palette colour, its value's", async () => {
  await pelmor.startRun('3.7', '2');
  await pelmor.pause(300);
  const shown = await pelmor.pictureAndLattice();
  const picture = shown.picture;
  assert.equal(picture.scale, 2);
  assert.deepEqual(picture.sites((x, y) => !picture.siteIsUniform(x, y) || !isPaletteColour(picture.site(x, y))), []);
  assert.deepEqual(upperSitesNotShowingTheirValue(shown), []);
});

// The whole-number rule at other ratios, 96 dpi times the ratio, halves
// down, for the picture's pixels; shown, the window is the design's size in
// CSS pixels at every ratio, as the browser's zoom asks.
for (const [ratio, scale] of [[1.25, 1], [1.5, 1], [1.75, 2], [3, 3]]) {
  test(`at a device pixel ratio of ${ratio} the picture holds ${scale} x ${scale} pixels a site, shown 401 CSS pixels wide`, async () => {
    const other = await openPelmor({deviceScaleFactor: ratio});
    try {
      const sizes = await other.evaluate(() => {
        const canvas = document.getElementById('PictureFrame');
        return {side: canvas.width, shown: canvas.getBoundingClientRect().width};
      });
      assert.equal(sizes.side, 401 * scale);
      assert.ok(Math.abs(sizes.shown - 401) < 0.05, JSON.stringify(sizes));
    } finally {
      await other.close();
    }
  });
}
