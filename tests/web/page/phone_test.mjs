// On a phone: the whole window shown, centred, scaled down to fit, taps
// landing on the controls, and the window following the device turned.
// Chromium only: Firefox ESR has no mobile viewport emulation through
// WebDriver BiDi, and rejects touch actions there (input.performActions with
// a touch pointer fails); viewport_test checks a phone's viewport, upright
// and turned, in every engine, with clicks.

import assert from 'node:assert/strict';
import {after, test} from 'node:test';

import {onlyIn} from './browser.mjs';
import {openPelmor} from './harness.mjs';
import {assertCentredWhole, shown} from './placement.mjs';

onlyIn('chromium', 'touch and mobile viewport emulation (isMobile, hasTouch) are not available in Firefox over WebDriver BiDi');

let pelmor;
after(() => pelmor.close());

test('on a phone (360 x 740 at ratio 3) the whole window shows, centred, and taps reach the controls; turned, it follows', async () => {
  pelmor = await openPelmor({viewport: {width: 360, height: 740}, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  const upright = await shown(pelmor);
  assertCentredWhole(upright, 'upright');
  assert.ok(upright.width <= 360 && upright.width > 340, JSON.stringify(upright));
  // Every site at least a device pixel.
  const picture = await pelmor.evaluate(() => document.getElementById('PictureFrame').getBoundingClientRect().width * devicePixelRatio);
  assert.ok(picture >= 401, `${picture} device pixels for 401 sites`);
  await pelmor.page.tap('#Text1');
  assert.equal(await pelmor.focused(), 'Text1');
  await pelmor.page.keyboard.type('3.7');
  await pelmor.page.tap('#cmdDraw');
  await pelmor.waitUntil(() => !document.getElementById('cmdRestart').disabled);
  await pelmor.page.setViewport({width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  await pelmor.nextFrames();
  const turned = await shown(pelmor);
  assertCentredWhole(turned, 'turned');
  assert.ok(turned.height <= 360 && turned.height > 340, JSON.stringify(turned));
  await pelmor.page.tap('#cmdRestart');
  await pelmor.waitUntil(() => !document.getElementById('cmdDraw').disabled);
});
