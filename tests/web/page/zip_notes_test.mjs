// What the page's zip carries besides the page: a short README, the page's
// documentation (docs/web.md), and the license.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';

const notes = process.env.PELMOR_ZIP_NOTES_DIR;
const source = new URL('../../../', import.meta.url);

test("the zip's README says how to serve the folder, then the page's documentation whole, and nothing else", () => {
  const readme = readFileSync(join(notes, 'README.md'), 'utf8');
  const title = '# Pelmor in a browser\n';
  assert.ok(readme.startsWith(title), readme.slice(0, 80));
  assert.match(readme, /python3 -m http\.server/);
  const page = readFileSync(new URL('docs/web.md', source), 'utf8');
  assert.ok(page.startsWith(title), page.slice(0, 80));
  const body = page.slice(title.length).trim();
  assert.ok(body.length > 1000, 'the page has its text');
  assert.ok(readme.trimEnd().endsWith(body), 'the documentation whole, to its end');
  assert.equal(readme.split(title).length, 2, 'one title');
  assert.doesNotMatch(readme, /^## /m);
});

test("the zip's LICENSE is the program's", () => {
  assert.deepEqual(readFileSync(join(notes, 'LICENSE')), readFileSync(new URL('LICENSE', source)));
});
