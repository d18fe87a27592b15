// The program's memory grown while a run paints: growth replaces the
// memory's buffer (the old one is detached), and the picture's image over
// the program's pixels must be made again over the new one for the canvas
// to go on showing the run. The test page (test-page) has a hook that
// grows the memory on demand; the shipped page does not.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {openPelmor, readingsApart} from './harness.mjs';

let pelmor;
before(async () => {
  pelmor = await openPelmor({probes: true});
});
after(() => pelmor.close());

test('after the memory grows during a run, the canvas goes on showing the run', async () => {
  await pelmor.startRun('3.7', '2');
  await pelmor.nextFrames();
  const kGrowth = 64 << 20;
  const grown = await pelmor.evaluate((bytes) => {
    const old = Module.HEAPU8.buffer;
    const size = old.byteLength;
    const block = Module._pelmor_growMemory(bytes);
    return {block, size, grownTo: Module.HEAPU8.buffer.byteLength, detached: old.byteLength === 0};
  }, kGrowth);
  assert.notEqual(grown.block, 0, JSON.stringify(grown));
  assert.ok(grown.grownTo > grown.size && grown.detached, JSON.stringify(grown));

  await pelmor.nextFrames();
  const {notShowing, changed} = await readingsApart(pelmor, 500);
  assert.deepEqual(notShowing, [[], []]);
  // The run went on after the growth, and the canvas with it.
  assert.ok(changed > 1000, `${changed} sites of rows 0 to 198 changed`);
  assert.deepEqual(pelmor.problems(), []);
});
