// Opened as a file rather than served, the page says in plain words that it
// must be served, and how, and starts nothing. (The browser's own console
// still reports the manifest it may not read from a file.)

import assert from 'node:assert/strict';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {launchBrowser} from './browser.mjs';

test('a file:// page says it must be served, by ./run.sh --web or any static server', async () => {
  const browser = await launchBrowser(process.env.PELMOR_NODE_MODULES);
  try {
    const page = await browser.browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(pathToFileURL(join(resolve(process.env.PELMOR_PAGE_DIR), 'index.html')).href, {waitUntil: 'load'});
    const said = await page.evaluate(() => {
      const notice = document.getElementById('not-served');
      return notice && notice.checkVisibility() ? notice.innerText : '';
    });
    assert.match(said, /must be served by a web server/);
    assert.match(said, /\.\/run\.sh --web/);
    assert.match(said, /any static web server/);
    assert.equal(await page.evaluate(() => document.getElementById('Pelmor')), null);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
