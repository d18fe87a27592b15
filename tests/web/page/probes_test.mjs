// The shipped page exposes what users need and no probe: the run's lattice,
// the inputs' waits and the memory hook are the test page's alone
// (page_probes.h, grow_memory.cpp). Both pages are read alike, so that the
// names looked for are shown to be there on the test page.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';

import {openPelmor} from './harness.mjs';

// What the test page's probes put on the page's Module. (The program's own
// functions, _pelmor_..., are on Module with emscripten 3.1.6 and not with
// 3.1.69: those are looked for in the scripts.)
const kProbes = ['runLattice', 'inputWaits'];

// The names on the page's Module once the program waits for input (as it
// does once its window is there, which openPelmor waits for).
async function moduleNames(options) {
  const pelmor = await openPelmor(options);
  try {
    return await pelmor.evaluate(() => Object.keys(Module).sort());
  } finally {
    await pelmor.close();
  }
}

test('the shipped page has none of the probes that the test page has; of the program, it exposes only the description of the picture', async () => {
  const shipped = await moduleNames({});
  const probed = await moduleNames({probes: true});
  assert.deepEqual(kProbes.filter((name) => !probed.includes(name)), [], 'the test page has every probe');
  assert.deepEqual(kProbes.filter((name) => shipped.includes(name)), []);
  assert.deepEqual(
      shipped.filter((name) => name.startsWith('_pelmor_') && name !== '_pelmor_describePicture'), []);
  // Nor is a probe's code in the shipped script, unused.
  const script = readFileSync(join(process.env.PELMOR_PAGE_DIR, 'pelmor.js'), 'utf8');
  const probedScript = readFileSync(join(process.env.PELMOR_TEST_PAGE_DIR, 'pelmor.js'), 'utf8');
  for (const name of ['runLattice', 'inputWaits', 'pelmor_copyLattice', 'pelmor_growMemory']) {
    assert.ok(probedScript.includes(name), `${name} in the test page's script`);
    assert.ok(!script.includes(name), `${name} in the shipped script`);
  }
});
