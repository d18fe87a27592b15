// Takes the README's picture of the page: a run with a = 3.7 and b = 2 a
// second after Run, the window and a margin of the page around it.
//
//   PELMOR_PAGE_DIR=build-web/page PELMOR_NODE_MODULES=build-web/tests/web/page/node_modules \
//     node tests/web/page/screenshot.mjs docs/web.png

import {closeBrowser, openPelmor} from './harness.mjs';

const pelmor = await openPelmor();
try {
  await pelmor.startRun('3.7', '2');
  await new Promise((done) => setTimeout(done, 1000));
  await pelmor.nextFrames();
  const box = await pelmor.evaluate(() => {
    const r = document.getElementById('Pelmor').getBoundingClientRect();
    return {x: r.left - 16, y: r.top - 16, width: r.width + 32, height: r.height + 32};
  });
  await pelmor.page.screenshot({path: process.argv[2], clip: box});
} finally {
  await pelmor.close();
  await closeBrowser();
}
