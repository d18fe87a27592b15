// The keyboard: the tab order round and round, Enter and Space on buttons,
// Enter in a field doing nothing.

import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';

import {openPelmor} from './harness.mjs';

let pelmor;
afterEach(() => pelmor.close());

test('Tab goes through the design order, skipping disabled buttons, and round; Shift+Tab back', async () => {
  pelmor = await openPelmor();
  const order = [];
  for (let i = 0; i < 5; ++i) order.push(await pelmor.tab());
  assert.deepEqual(order, ['Text1', 'Text2', 'PictureFrame', 'cmdDraw', 'Text1']);
  assert.equal(await pelmor.tab({shift: true}), 'cmdDraw');
  assert.equal(await pelmor.tab({shift: true}), 'PictureFrame');
  // From the first control, back round to the last that takes the focus.
  assert.equal(await pelmor.tab({shift: true}), 'Text2');
});

test('typed text lands in the focused field; Enter there does nothing', async () => {
  pelmor = await openPelmor();
  assert.equal(await pelmor.tab(), 'Text1');
  await pelmor.page.keyboard.type('3.7');
  assert.equal(await pelmor.tab(), 'Text2');
  await pelmor.page.keyboard.type('2');
  await pelmor.page.keyboard.press('Enter');
  await pelmor.pause(300);
  assert.equal(await pelmor.text('Text1'), '3.7');
  assert.equal(await pelmor.text('Text2'), '2');
  assert.equal(await pelmor.isEnabled('cmdDraw'), true, 'no run started');
  assert.equal(await pelmor.focused(), 'Text2');
});

test('Enter presses the focused Run, which hands the focus to a; Tab goes round through Quit and Restart once enabled, and the picture; Space presses Restart', async () => {
  pelmor = await openPelmor();
  await pelmor.page.keyboard.press('Enter'); // the focus is on Run at start
  await pelmor.waitUntil(() => !document.getElementById('cmdRestart').disabled);
  // Run disabled itself and handed the focus on to the next control, a.
  assert.equal(await pelmor.focused(), 'Text1');
  // From b, Tab goes to Quit, then Restart.
  await pelmor.page.focus('#Text2');
  assert.equal(await pelmor.tab(), 'cmdQuit');
  assert.equal(await pelmor.tab(), 'cmdRestart');
  // On round the whole order: the picture, then past the disabled Run to a.
  assert.equal(await pelmor.tab(), 'PictureFrame');
  assert.match(await pelmor.evaluate(() => document.getElementById('PictureFrame').getAttribute('aria-description')),
    /^Lower half, a = 0: .* Upper half, b = 0: /, 'the picture, focused, is described');
  assert.equal(await pelmor.tab(), 'Text1');
  assert.equal(await pelmor.tab({shift: true}), 'PictureFrame');
  assert.equal(await pelmor.tab({shift: true}), 'cmdRestart');
  await pelmor.page.keyboard.press(' ');
  await pelmor.waitUntil(() => !document.getElementById('cmdDraw').disabled);
  assert.equal(await pelmor.focused(), 'cmdDraw', 'after Restart the focus is on Run');
  assert.equal(await pelmor.exitStatus(), undefined);
});
