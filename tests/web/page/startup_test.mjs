// The window as it opens: its elements, places, states and focus.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {kBackground, openPelmor} from './harness.mjs';

let pelmor;
before(async () => {
  pelmor = await openPelmor();
});
after(() => pelmor.close());

test('the window is a panel captioned Form1 with a close control, centred in the page', async () => {
  const window = await pelmor.evaluate(() => {
    const box = document.getElementById('Pelmor').getBoundingClientRect();
    return {
      caption: document.getElementById('caption').textContent,
      close: Boolean(document.getElementById('close')),
      left: box.left, right: innerWidth - box.right, top: box.top, bottom: innerHeight - box.bottom,
    };
  });
  assert.equal(window.caption, 'Form1');
  assert.ok(window.close);
  assert.ok(Math.abs(window.left - window.right) <= 1, JSON.stringify(window));
  assert.ok(Math.abs(window.top - window.bottom) <= 1, JSON.stringify(window));
});

test('the controls stand where the design puts them, in its tab order, with its captions', async () => {
  const controls = await pelmor.evaluate(() => {
    const client = document.querySelector('#Pelmor .client');
    const origin = client.getBoundingClientRect();
    return [...client.children].map((element) => {
      const box = element.getBoundingClientRect();
      return {
        id: element.id, tag: element.tagName.toLowerCase(), text: element.textContent,
        box: [box.left - origin.left, box.top - origin.top, box.width, box.height],
      };
    }).concat([{client: [origin.width, origin.height]}]);
  });
  // Pixels at 96 dots per inch: the design's twips over 15.
  assert.deepEqual(controls, [
    {id: 'PictureFrame', tag: 'canvas', text: '', box: [48, 16, 401, 401]},
    {id: 'cmdDraw', tag: 'button', text: 'Run', box: [528, 160, 89, 33]},
    {id: 'Text1', tag: 'input', text: '', box: [576, 48, 33, 25]},
    {id: 'Text2', tag: 'input', text: '', box: [576, 88, 33, 25]},
    {id: 'Label1', tag: 'label', text: 'Parameter a ? (=< 3.8) ', box: [480, 48, 73, 33]},
    {id: 'Label2', tag: 'label', text: 'Parameter b ?', box: [480, 88, 73, 25]},
    {id: 'cmdQuit', tag: 'button', text: 'Quit', box: [528, 264, 89, 33]},
    {id: 'cmdRestart', tag: 'button', text: 'Restart', box: [528, 216, 89, 33]},
    {client: [667, 564]},
  ]);
});

test('Run is enabled and focused, Quit and Restart disabled, the fields empty', async () => {
  assert.equal(await pelmor.isEnabled('cmdDraw'), true);
  assert.equal(await pelmor.isEnabled('cmdQuit'), false);
  assert.equal(await pelmor.isEnabled('cmdRestart'), false);
  assert.equal(await pelmor.text('Text1'), '');
  assert.equal(await pelmor.text('Text2'), '');
  assert.equal(await pelmor.focused(), 'cmdDraw');
  assert.equal(await pelmor.exitStatus(), undefined);
});

test('the picture is blank: every device pixel in the window background', async () => {
  await pelmor.nextFrames();
  const picture = await pelmor.picture();
  assert.equal(picture.side, 401);
  assert.deepEqual(picture.sites((x, y) => picture.site(x, y).join() !== kBackground.join()), []);
});
