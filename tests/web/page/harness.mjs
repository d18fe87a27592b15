// What the page's scenarios share: the page served from its build folder,
// a headless browser (the machine's own, never a downloaded one) with its own
// profile, and the page read as a person sees it: elements by the design's
// names, the picture read back pixel by pixel from its canvas.
//
// Environment (set by CTest): PELMOR_PAGE_DIR, the page's folder;
// PELMOR_TEST_PAGE_DIR, the test page's, the same program with the probes
// that the shipped page lacks (page_probes.h); PELMOR_NODE_MODULES, where
// npm ci put the pinned puppeteer-core; PELMOR_PAGE_ENGINE, the browser
// (browser.mjs).

import {after} from 'node:test';

import {launchBrowser} from './browser.mjs';
import {startServer} from '../../../window/web/serve_page.mjs';

export const kBackground = [212, 208, 200];
export const kPalette = [
  [0, 0, 0], [0, 0, 128], [0, 128, 0], [0, 128, 128], [128, 0, 0], [128, 0, 128], [128, 128, 0],
  [192, 192, 192], [128, 128, 128], [0, 0, 255], [0, 255, 0], [0, 255, 255], [255, 0, 0],
  [255, 0, 255], [255, 255, 0], [255, 255, 255],
];
const paletteKeys = new Set(kPalette.map((rgb) => rgb.join()));
export const isPaletteColour = (rgb) => paletteKeys.has(rgb.join());
export const kSites = 401;

// The sites of rows 0 to 198 whose colour is not that of |L[x][y]|. Those
// rows change only through the fill and the upper rule, which paint every
// value they write; the lower rule also copies its value into the four
// neighbours unpainted, so from row 199 down a site may show a value its
// cell no longer holds.
export function upperSitesNotShowingTheirValue({picture, lattice}) {
  return picture.sites((x, y) => {
    if (y > 198) return false;
    const colour = kPalette[Math.abs(lattice[y * kSites + x])];
    return !colour || picture.site(x, y).join() !== colour.join();
  });
}

// Two readings of a painting run, |ms| apart: the upper sites not showing
// their value at each (none, where the canvas shows the run), and how many
// sites of rows 0 to 198 the loop changed in between.
export async function readingsApart(session, ms) {
  const soon = await session.pictureAndLattice();
  await session.pause(ms);
  const later = await session.pictureAndLattice();
  const changed = later.picture.sites((x, y) => y <= 198 && later.lattice[y * kSites + x] !== soon.lattice[y * kSites + x]);
  return {notShowing: [upperSitesNotShowingTheirValue(soon), upperSitesNotShowingTheirValue(later)], changed: changed.length};
}

// One browser serves every session of a scenario file (one node process):
// started for the first, closed once the file's tests are over, or by
// closeBrowser() in a script run outside the test runner. Starting a browser
// takes seconds (Firefox most), and each session is as fresh without it: a
// browser context of its own has its own storage, caches and service workers.
let browserStarted = null;
// The sessions not closed yet, which the browser outlives: a file's own hooks
// that close its sessions may run after the hook that closes the browser.
const openSessions = new Set();

export async function closeBrowser() {
  for (const session of openSessions) await session.close();
  const started = browserStarted;
  browserStarted = null;
  if (started) await (await started).close();
}

after(closeBrowser);

// A session: server, browser context and one page of Pelmor, closed by
// close(). The shipped page, or with |probes| the test page, which a session
// needs to read the run's lattice (pictureAndLattice).
export async function openPelmor({deviceScaleFactor = 1, viewport = {width: 1280, height: 900}, isMobile = false,
  hasTouch = false, probes = false, folder = probes ? process.env.PELMOR_TEST_PAGE_DIR : process.env.PELMOR_PAGE_DIR,
  serving = {}} = {}) {
  const {server, url} = await startServer(folder, 0, serving);
  browserStarted ??= launchBrowser(process.env.PELMOR_NODE_MODULES);
  let context;
  try {
    context = await (await browserStarted).browser.createBrowserContext();
  } catch (error) {
    await new Promise((done) => server.close(done));
    throw error;
  }
  const page = await context.newPage();
  await page.setViewport({...viewport, deviceScaleFactor, isMobile, hasTouch});
  // Every picture put on a canvas, counted on window.picturesPut.
  await page.evaluateOnNewDocument(() => {
    window.picturesPut = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      ++window.picturesPut;
      return put.apply(this, args);
    };
  });
  const session = new PelmorSession(server, url, context, page);
  try {
    await session.load();
  } catch (error) {
    // Closed here, since no scenario holds it yet to close it.
    await session.close();
    throw error;
  }
  return session;
}

export class PelmorSession {
  constructor(server, url, context, page) {
    Object.assign(this, {server, url, context, page});
    openSessions.add(this);
    this.console = [];
    this.pageErrors = [];
    // Settled only by a fault: every wait of a scenario races it, so that an
    // uncaught error on the page or a file of the page that fails to load
    // ends the scenario at once, with its text, rather than at a timeout.
    this.fault = new Promise((_, reject) => {
      this.reportFault = reject;
    });
    this.fault.catch(() => {});
    this.consoleErrors = [];
    page.on('console', (message) => {
      this.console.push(message.text());
      if (message.type() === 'error') this.consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => {
      const text = error.stack || error.message || String(error);
      this.console.push(`page error: ${text}`);
      this.pageErrors.push(text);
      this.reportFault(new Error(`uncaught error on the page: ${text}`));
    });
    page.on('response', (response) => {
      if (response.status() >= 400) this.reportFault(new Error(`${response.url()}: HTTP ${response.status()}`));
    });
    page.on('requestfailed', (request) => {
      if (request.url().startsWith(this.url)) this.reportFault(new Error(`${request.url()}: ${request.failure()?.errorText}`));
    });
  }

  // What went wrong on the page, up to now: uncaught errors and errors on
  // the console, but for the lines of |expected| (what the program itself
  // writes to standard error).
  problems(expected = '') {
    const lines = new Set(expected.split('\n'));
    return [...this.pageErrors, ...this.consoleErrors.filter((text) => !lines.has(text))];
  }

  // |promise|, unless the page faults first.
  guard(promise) {
    return Promise.race([promise, this.fault]);
  }

  async load() {
    await this.guard(this.page.goto(this.url, {waitUntil: 'load'}));
    await this.guard(this.page.waitForSelector('#cmdRestart'));
  }

  // Once; then nothing.
  async close() {
    if (!openSessions.delete(this)) return;
    try {
      await this.context.close();
    } finally {
      await new Promise((done) => this.server.close(done));
    }
  }

  // The network gone, in any engine: the page's server stops and drops
  // every connection, so that each request of the page fails.
  async goOffline() {
    await new Promise((done) => {
      this.server.close(done);
      this.server.closeAllConnections();
    });
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  isEnabled(id) {
    return this.evaluate((id) => !document.getElementById(id).disabled, id);
  }

  text(id) {
    return this.evaluate((id) => document.getElementById(id).value, id);
  }

  focused() {
    return this.evaluate(() => document.activeElement && document.activeElement.id);
  }

  // Tab or Shift+Tab, which the program handles once it takes the queued
  // key: resolves with the element that has the focus after it.
  async tab({shift = false} = {}) {
    const before = await this.focused();
    if (shift) await this.page.keyboard.down('Shift');
    await this.page.keyboard.press('Tab');
    if (shift) await this.page.keyboard.up('Shift');
    await this.waitUntil((before) => document.activeElement && document.activeElement.id !== before, before);
    return this.focused();
  }

  async click(id) {
    await this.page.click(`#${id}`);
  }

  async type(id, text) {
    await this.page.focus(`#${id}`);
    await this.page.keyboard.type(text);
  }

  // Run with these texts in a and b, once the fill is over.
  async startRun(a, b) {
    if (a) await this.type('Text1', a);
    if (b) await this.type('Text2', b);
    await this.click('cmdDraw');
    await this.waitUntil(() => !document.getElementById('cmdRestart').disabled);
  }

  waitFor(selector) {
    return this.guard(this.page.waitForSelector(selector));
  }

  pause(ms) {
    return this.guard(new Promise((done) => setTimeout(done, ms)));
  }

  waitUntil(fn, ...args) {
    return this.guard(this.page.waitForFunction(fn, {timeout: 20000, polling: 20}, ...args));
  }

  async waitForExit() {
    await this.waitUntil(() => document.documentElement.dataset.exitStatus !== undefined);
    return Number(await this.evaluate(() => document.documentElement.dataset.exitStatus));
  }

  // How many times the picture is put on the canvas over the next |frames|
  // frames.
  picturesPutOver(frames) {
    return this.evaluate(
      (frames) =>
        new Promise((done) => {
          const before = window.picturesPut;
          const step = (left) => (left === 0 ? done(window.picturesPut - before) : requestAnimationFrame(() => step(left - 1)));
          step(frames);
        }),
      frames,
    );
  }

  exitStatus() {
    return this.evaluate(() => document.documentElement.dataset.exitStatus);
  }

  // The canvas as shown, RGBA, with its side in device pixels.
  async picture() {
    return (await this.read({withLattice: false})).picture;
  }

  // The canvas and the current run's lattice at one moment: in a frame's
  // callback, which runs after the one showing the picture, so both are
  // read with the program waiting between the same two steps. The lattice
  // is L[x][y] at [y * 401 + x]. Only on the test page (openPelmor's probes).
  pictureAndLattice() {
    return this.read({withLattice: true});
  }

  async read({withLattice}) {
    const {side, data, lattice} = await this.evaluate(
      (withLattice) =>
        new Promise((done) => {
          const text = (array) => {
            let binary = '';
            for (let i = 0; i < array.length; i += 0x8000) binary += String.fromCharCode(...array.subarray(i, i + 0x8000));
            return btoa(binary);
          };
          const read = () => {
            if (withLattice && typeof Module.runLattice !== 'function') throw new Error('no Module.runLattice: not the test page');
            const canvas = document.getElementById('PictureFrame');
            const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            const values = withLattice ? text(new Uint8Array(Module.runLattice().buffer)) : null;
            done({side: canvas.width, data: text(bytes), lattice: values});
          };
          if (withLattice) requestAnimationFrame(read);
          else read();
        }),
      withLattice,
    );
    const values = lattice && Buffer.from(lattice, 'base64');
    return {
      picture: new Picture(side, Buffer.from(data, 'base64')),
      lattice: values && new Int16Array(Uint8Array.from(values).buffer),
    };
  }

  // Until a frame has been shown since now: what was painted is on the canvas.
  nextFrames(count = 2) {
    return this.evaluate(
      (count) =>
        new Promise((done) => {
          const step = (left) => (left === 0 ? done() : requestAnimationFrame(() => step(left - 1)));
          step(count);
        }),
      count,
    );
  }
}

export class Picture {
  constructor(side, bytes) {
    Object.assign(this, {side, bytes});
    this.scale = side / kSites;
  }

  // The colour of a site: its top-left device pixel.
  site(x, y) {
    const at = (y * this.scale * this.side + x * this.scale) * 4;
    return [this.bytes[at], this.bytes[at + 1], this.bytes[at + 2]];
  }

  // Whether every device pixel of the site is the same colour.
  siteIsUniform(x, y) {
    const first = this.site(x, y).join();
    for (let dy = 0; dy < this.scale; ++dy) {
      for (let dx = 0; dx < this.scale; ++dx) {
        const at = ((y * this.scale + dy) * this.side + x * this.scale + dx) * 4;
        if ([this.bytes[at], this.bytes[at + 1], this.bytes[at + 2]].join() !== first) return false;
      }
    }
    return true;
  }

  sites(filter) {
    const found = [];
    for (let y = 0; y < kSites; ++y) for (let x = 0; x < kSites; ++x) if (filter(x, y)) found.push([x, y]);
    return found;
  }
}
