// Once loaded, the page works offline: the service worker has its files.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {openPelmor} from './harness.mjs';

let pelmor;
before(async () => {
  pelmor = await openPelmor();
});
after(() => pelmor.close());

test('the page is an installable app: its manifest names the program and an icon', async () => {
  const manifest = await pelmor.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'Pelmor');
  assert.ok(manifest.icons.some((icon) => icon.sizes === '192x192'));
});

test('reloaded without a network, the page starts and runs', async () => {
  // The worker claims the page once it is active.
  await pelmor.evaluate(() => navigator.serviceWorker.ready);
  await pelmor.waitUntil(() => navigator.serviceWorker.controller !== null);
  await pelmor.evaluate(async () => {
    // Every file cached before the network goes.
    const cached = async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith('pelmor-page-'));
      return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
    };
    while ((await cached()) < 11) await new Promise((done) => setTimeout(done, 50));
  });
  await pelmor.goOffline();
  await pelmor.page.reload({waitUntil: 'load'});
  await pelmor.waitFor('#cmdRestart');
  await pelmor.startRun('3.7', '2');
  assert.equal(await pelmor.isEnabled('cmdQuit'), true);
});
