// Where the window stands in the page's visible area, as the viewport's
// scenarios read it.

import assert from 'node:assert/strict';

// The window as shown, in CSS pixels, with the room left on each side, and
// whether the page can be panned.
export function shown(session) {
  return session.evaluate(() => {
    const box = document.getElementById('Pelmor').getBoundingClientRect();
    return {
      width: box.width, height: box.height,
      left: box.left, right: innerWidth - box.right, top: box.top, bottom: innerHeight - box.bottom,
      pans: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
      devicePixel: 1 / devicePixelRatio,
    };
  });
}

export function assertCentredWhole(window, what) {
  const text = `${what}: ${JSON.stringify(window)}`;
  assert.ok(window.left >= 0 && window.right >= -0.5 && window.top >= 0 && window.bottom >= -0.5, text);
  // Its corner on a whole device pixel, the window's size perhaps not.
  const slack = 2 * window.devicePixel + 0.01;
  assert.ok(Math.abs(window.left - window.right) <= slack && Math.abs(window.top - window.bottom) <= slack, text);
  assert.equal(window.pans, false, text);
}
