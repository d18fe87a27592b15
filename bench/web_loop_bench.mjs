// Drives the bench page (web_loop_bench.cpp) in headless Chromium: prints its
// rows, and, once the page asks for input, presses Tab every 20 ms and
// reports how long each press waited for the program to take it.
//
//   node web_loop_bench.mjs PAGE_FOLDER NODE_MODULES

import {launchChromium} from '../tests/web/page/chromium.mjs';
import {startServer} from '../window/web/serve_page.mjs';

const [folder, modules] = process.argv.slice(2);
const {server, url} = await startServer(folder);
const chromium = await launchChromium(modules, {protocolTimeout: 600000});
try {
  const page = await chromium.browser.newPage();
  await page.setViewport({width: 1280, height: 900});
  const rows = [];
  let finished;
  let inputWanted;
  const done = new Promise((resolve) => (finished = resolve));
  const input = new Promise((resolve) => (inputWanted = resolve));
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('|')) rows.push(text);
    if (text === 'input') inputWanted();
    if (text === 'done') finished();
  });
  await page.goto(url);
  await input;
  let pressing = true;
  const presses = (async () => {
    while (pressing) {
      await page.keyboard.press('Tab').catch(() => {});
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  })();
  await done;
  pressing = false;
  await presses;
  const waits = await page.evaluate(() => Module.inputWaits.slice());
  waits.sort((x, y) => x - y);
  console.log('Medians of 5 repetitions (steps are painted sites; discarded picks not counted)\n');
  console.log('| measure | value |\n|---|---|');
  for (const row of rows) console.log(row);
  console.log(`| (p-f) input event -> handler in the page loop, median over ${waits.length} Tab presses | ` +
    `${waits[Math.floor(waits.length / 2)].toFixed(2)} ms |`);
  console.log(`| (p-f) input event -> handler in the page loop, maximum | ${waits[waits.length - 1].toFixed(2)} ms |`);
} finally {
  await chromium.close();
  server.close();
}
