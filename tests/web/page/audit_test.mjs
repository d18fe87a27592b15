// The page audited by axe-core (pinned by package-lock.json) in each state a
// user meets it in: at rest, while a run paints (its picture described), with the failure message
// over the window, and once the program has ended; and its heading, there
// for assistive technology only, seen by no one. Any violation of any of
// its rules, whatever its impact, fails the scenario, with the rule, its
// impact and the elements that break it.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {afterEach, test} from 'node:test';

import {openPelmor} from './harness.mjs';

const axeSource = readFileSync(join(process.env.PELMOR_NODE_MODULES, 'axe-core', 'axe.min.js'), 'utf8');

let pelmor;
afterEach(() => pelmor.close());

// Every violation axe-core finds on the page now, one line each.
async function violations(session) {
  if (!(await session.evaluate(() => typeof window.axe === 'object'))) {
    await session.page.addScriptTag({content: axeSource});
  }
  const found = await session.evaluate(async () => {
    const results = await window.axe.run(document, {resultTypes: ['violations']});
    return results.violations.map(
      (rule) => `${rule.id} (${rule.impact}): ${rule.nodes.map((node) => node.target.join(' ')).join(', ')}`,
    );
  });
  return found;
}

test('no violation at rest', async () => {
  pelmor = await openPelmor();
  assert.deepEqual(await violations(pelmor), []);
});

test('the heading that assistive technology reads shows nothing', async () => {
  pelmor = await openPelmor();
  assert.deepEqual(await pelmor.evaluate(() => [...document.querySelectorAll('h1')].map((h) => h.textContent)), ['Pelmor']);
  const shown = await pelmor.page.screenshot({encoding: 'base64'});
  await pelmor.evaluate(() => {
    document.querySelector('h1').style.display = 'none';
  });
  await pelmor.nextFrames();
  assert.ok((await pelmor.page.screenshot({encoding: 'base64'})) === shown, 'the page looks different without it');
});

test('no violation while a run paints, the picture focused and described', async () => {
  pelmor = await openPelmor();
  await pelmor.startRun('3.7', '2');
  await pelmor.page.focus('#PictureFrame');
  assert.match(await pelmor.evaluate(() => document.getElementById('PictureFrame').getAttribute('aria-description')), /^Lower half/);
  assert.deepEqual(await violations(pelmor), []);
  assert.equal(await pelmor.isEnabled('cmdDraw'), false, 'the run still goes on');
});

test('no violation with the failure message over the window', async () => {
  pelmor = await openPelmor();
  await pelmor.type('Text2', '40');
  await pelmor.click('cmdDraw');
  await pelmor.waitFor('dialog#failure[open]');
  assert.deepEqual(await violations(pelmor), []);
});

test('no violation once the program has ended', async () => {
  pelmor = await openPelmor();
  await pelmor.click('cmdDraw');
  await pelmor.waitUntil(() => !document.getElementById('cmdQuit').disabled);
  await pelmor.click('cmdQuit');
  assert.equal(await pelmor.waitForExit(), 0);
  assert.deepEqual(await violations(pelmor), []);
});
