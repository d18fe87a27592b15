// A new deployment on a host that sends only Last-Modified: every visit shows
// one deployment whole, never a page of one with a script of the other; the
// new one at the latest on the second visit; and offline, the last one whole.

import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, test} from 'node:test';

import {openPelmor} from './harness.mjs';

const host = mkdtempSync(join(tmpdir(), 'pelmor-host-'));
after(() => rmSync(host, {recursive: true, force: true}));

// The built page as deployment |n|: its page and its script each say n, and
// it is stamped with a version of its own, as a build of changed files is;
// every file last modified |age| seconds ago.
function deploy(n, age) {
  cpSync(process.env.PELMOR_PAGE_DIR, host, {recursive: true});
  const edit = (file, change) => writeFileSync(join(host, file), change(readFileSync(join(host, file), 'utf8')));
  edit('index.html', (text) =>
    text.replace('<head>', `<head>\n<meta name="deployment" content="${n}">`).replace(/\?v=[0-9a-f]+/g, `?v=${n}${n}${n}`));
  edit('page.js', (text) => `document.documentElement.dataset.deployment = '${n}';\n${text}`);
  edit('service-worker.js', (text) => `${text.replace(/const version = '[^']*';/, `const version = 'deployment-${n}';`)}\n// deployment ${n}\n`);
  const when = new Date(Date.now() - age * 1000);
  for (const file of readdirSync(host)) utimesSync(join(host, file), when, when);
}

let pelmor;
after(() => pelmor && pelmor.close());

// A visit: the page loaded anew and started; which deployment its page and
// its script are.
async function visit() {
  await pelmor.guard(pelmor.page.goto(pelmor.url, {waitUntil: 'load'}));
  await pelmor.waitFor('#cmdRestart');
  return pelmor.evaluate(() => ({
    page: document.querySelector('meta[name=deployment]').content,
    script: document.documentElement.dataset.deployment,
  }));
}

// Until the worker of deployment |n| controls the page and has cached it all.
function workerOf(n) {
  return pelmor.waitUntil(async (n) => {
    if (!navigator.serviceWorker.controller) return false;
    const names = (await caches.keys()).filter((name) => name.startsWith('pelmor-page-'));
    return names.length === 1 && names[0] === `pelmor-page-deployment-${n}` && (await (await caches.open(names[0])).keys()).length === 11;
  }, n);
}

test('a second deployment is shown whole by the second visit, never mixed with the first, and offline too', async () => {
  deploy(1, 2 * 24 * 3600);
  pelmor = await openPelmor({folder: host, serving: {lastModifiedOnly: true}});
  await workerOf(1);
  assert.deepEqual(await visit(), {page: '1', script: '1'});

  deploy(2, 0);
  const first = await visit();
  assert.equal(first.page, first.script, `first visit after the deployment: ${JSON.stringify(first)}`);
  assert.deepEqual(await visit(), {page: '2', script: '2'}, 'second visit after the deployment');
  await workerOf(2);

  await pelmor.goOffline();
  assert.deepEqual(await visit(), {page: '2', script: '2'}, 'offline');
  await pelmor.startRun('3.7', '2');
});
