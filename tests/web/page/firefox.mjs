// Debian's own Firefox ESR (never a downloaded one), headless, driven by the
// pinned puppeteer-core over WebDriver BiDi, with a profile and a home of its
// own in a fresh temporary folder, removed when the browser is closed: it
// writes nothing under the user's home.

import {mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

export async function launchFirefox(modules, options = {}) {
  const puppeteer = createRequire(join(resolve(modules), 'index.js'))('puppeteer-core');
  const folder = mkdtempSync(join(tmpdir(), 'pelmor-firefox-'));
  const profile = join(folder, 'profile');
  const home = join(folder, 'home');
  mkdirSync(profile);
  mkdirSync(home);
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    env: {
      ...process.env, HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home, XDG_DATA_HOME: home,
      MOZ_CRASHREPORTER_DISABLE: '1',
    },
    ...options,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(folder, {recursive: true, force: true});
    },
  };
}
