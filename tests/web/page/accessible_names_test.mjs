// What assistive technology finds by name and role, in every engine: the
// elements that the browser's accessibility tree gives for a name and a role
// (puppeteer's ARIA queries, through the DevTools protocol in Chromium and
// WebDriver BiDi in Firefox). Descriptions and focusability are read in
// Chromium only (accessibility_test).

import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';

import {openPelmor} from './harness.mjs';

let pelmor;
afterEach(() => pelmor.close());

// The ids of the elements the accessibility tree names |name| with |role|.
async function idsNamed(page, name, role) {
  const found = await page.$$(`::-p-aria([name=${JSON.stringify(name)}][role=${JSON.stringify(role)}])`);
  return Promise.all(found.map((element) => element.evaluate((e) => e.id)));
}

test('each field is named by its label, the picture is a named image, the buttons by their captions', async () => {
  pelmor = await openPelmor();
  for (const [name, role, id] of [
    ['Parameter a ? (=< 3.8)', 'textbox', 'Text1'],
    ['Parameter b ?', 'textbox', 'Text2'],
    ['Picture', 'image', 'PictureFrame'],
    ['Run', 'button', 'cmdDraw'],
    ['Quit', 'button', 'cmdQuit'],
    ['Restart', 'button', 'cmdRestart'],
    ['Close', 'button', 'close'],
  ]) {
    assert.deepEqual(await idsNamed(pelmor.page, name, role), [id], `${role} ${name}`);
  }
});

test('the failure message is a dialog named by its title', async () => {
  pelmor = await openPelmor();
  await pelmor.type('Text2', '40');
  await pelmor.click('cmdDraw');
  await pelmor.waitFor('dialog#failure[open]');
  assert.deepEqual(await idsNamed(pelmor.page, 'Pelmor', 'dialog'), ['failure']);
  assert.deepEqual(await idsNamed(pelmor.page, 'Close', 'button'), ['failure-close']);
});
