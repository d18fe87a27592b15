// Debian's own Chromium (never a downloaded one), headless, driven by the
// pinned puppeteer-core from a node_modules folder, with a profile of its
// own in a fresh temporary folder, removed when the browser is closed.

import {mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

export async function launchChromium(modules, options = {}) {
  const puppeteer = createRequire(join(resolve(modules), 'index.js'))('puppeteer-core');
  const profile = mkdtempSync(join(tmpdir(), 'pelmor-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    env: {...process.env, HOME: profile, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile},
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage',
      // A busy page in a hidden tab must not be slowed down.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    ],
    ...options,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}
