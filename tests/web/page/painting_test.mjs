// A run's painting, read back from the canvas.

import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';

import {isPaletteColour, kBackground, kPalette, openPelmor, readingsApart} from './harness.mjs';

let pelmor;
afterEach(() => pelmor.close());

const differing = (picture, earlier) =>
  picture.sites((x, y) => picture.site(x, y).join() !== earlier.site(x, y).join());

test('a run paints every site in an exact palette colour, row 0 and column 0 only by the fill', async () => {
  pelmor = await openPelmor();
  await pelmor.startRun('3.7', '2');
  await pelmor.nextFrames();
  const filled = await pelmor.picture();
  assert.deepEqual(filled.sites((x, y) => !isPaletteColour(filled.site(x, y))), []);
  // The fill's values are 0..15, all of them in 160,801 draws.
  const used = new Set(filled.sites(() => true).map(([x, y]) => filled.site(x, y).join()));
  assert.equal(used.size, 16);

  await pelmor.waitUntil(() => true); // a turn of the page's loop
  await pelmor.pause(500);
  await pelmor.nextFrames();
  const later = await pelmor.picture();
  assert.deepEqual(later.sites((x, y) => !isPaletteColour(later.site(x, y))), []);
  assert.ok(differing(later, filled).length > 1000, 'the loop repaints sites');
  // No pick is ever 0, so row 0 and column 0 keep what the fill gave them.
  assert.deepEqual(differing(later, filled).filter(([x, y]) => x === 0 || y === 0), []);
  assert.equal(await pelmor.isEnabled('cmdDraw'), false);
  assert.equal(await pelmor.text('Text1'), '3.7');
});

test("each site shows the colour of its value in the run's lattice", async () => {
  pelmor = await openPelmor({probes: true});
  await pelmor.startRun('3.7', '2');
  const {notShowing, changed} = await readingsApart(pelmor, 500);
  assert.deepEqual(notShowing, [[], []]);
  // The loop changed the lattice, and the picture with it, in between.
  assert.ok(changed > 1000, `${changed} sites of rows 0 to 198 changed`);
});

test('empty fields read 0: every site the loop repaints turns black', async () => {
  pelmor = await openPelmor();
  await pelmor.startRun('', '');
  await pelmor.nextFrames();
  const filled = await pelmor.picture();
  await pelmor.pause(500);
  await pelmor.nextFrames();
  const later = await pelmor.picture();
  const changed = differing(later, filled);
  assert.deepEqual(changed.filter(([x, y]) => later.site(x, y).join() !== kPalette[0].join()), []);
  // The loop is fast enough to have picked nearly every interior site by
  // now (it may have done so before the first reading, too).
  const notBlack = later.sites((x, y) => x > 0 && y > 0 && later.site(x, y).join() !== kPalette[0].join());
  assert.ok(notBlack.length < 1600, `${notBlack.length} interior sites not black`);
  assert.ok(!kBackground.every((v, i) => v === kPalette[0][i]));
});
