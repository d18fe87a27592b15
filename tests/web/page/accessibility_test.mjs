// What assistive technology is told, read from the browser's accessibility
// tree through the DevTools protocol: the fields named by their labels, the
// picture a named image described in words, the failure message a named and described dialog,
// the end announced. Only Chromium has that protocol; accessible_names_test
// checks the names and roles in every engine.

import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';

import {onlyIn} from './browser.mjs';
import {openPelmor} from './harness.mjs';

onlyIn('chromium', "the whole accessibility tree (descriptions, focusability) is read through Chromium's DevTools protocol");

let pelmor;
afterEach(() => pelmor.close());

// The accessibility tree's node of each element with an id, by that id:
// {role, name, description, focusable}.
async function accessibleById(page) {
  const client = await page.createCDPSession();
  try {
    const {root} = await client.send('DOM.getDocument', {depth: -1, pierce: true});
    const ids = new Map();
    const walk = (node) => {
      const attributes = node.attributes || [];
      for (let i = 0; i < attributes.length; i += 2) if (attributes[i] === 'id') ids.set(node.backendNodeId, attributes[i + 1]);
      for (const child of node.children || []) walk(child);
    };
    walk(root);
    const {nodes} = await client.send('Accessibility.getFullAXTree');
    const found = {};
    for (const node of nodes) {
      const id = ids.get(node.backendDOMNodeId);
      if (!id || node.ignored) continue;
      const property = (name) => node.properties?.find((p) => p.name === name)?.value.value;
      found[id] = {
        role: node.role?.value, name: node.name?.value ?? '', description: node.description?.value ?? '',
        focusable: Boolean(property('focusable')),
      };
    }
    return found;
  } finally {
    await client.detach();
  }
}

test('each field is named by its label, the picture is a named image, the buttons by their captions', async () => {
  pelmor = await openPelmor();
  const tree = await accessibleById(pelmor.page);
  assert.deepEqual(tree.Text1, {role: 'textbox', name: 'Parameter a ? (=< 3.8)', description: '', focusable: true});
  assert.deepEqual(tree.Text2, {role: 'textbox', name: 'Parameter b ?', description: '', focusable: true});
  assert.deepEqual(tree.PictureFrame, {role: 'image', name: 'Picture', description: '', focusable: true});
  for (const [id, name] of [['cmdDraw', 'Run'], ['cmdQuit', 'Quit'], ['cmdRestart', 'Restart'], ['close', 'Close']]) {
    assert.equal(tree[id].role, 'button', id);
    assert.equal(tree[id].name, name, id);
  }
});

// The picture's description as the tree has it, once Tab has brought the
// focus to the picture, from b (Quit and Restart, where enabled, come first).
async function describedOnTab(session) {
  await session.page.focus('#Text2');
  let focused;
  do focused = await session.tab();
  while (focused !== 'PictureFrame');
  return (await accessibleById(session.page)).PictureFrame.description;
}

// A key the picture ignores, pressed on it, until its description, as the
// tree has it, is no longer |before|: what it then is.
async function describedAgainUnlike(session, before) {
  const deadline = Date.now() + 20000;
  for (;;) {
    await session.page.keyboard.press('ArrowDown');
    const description = (await accessibleById(session.page)).PictureFrame.description;
    if (description !== before) return description;
    assert.ok(Date.now() < deadline, `the description stayed "${before}"`);
  }
}

test("the picture is described to a screen reader: blank before a run; both halves' colours during one, new as it runs", async () => {
  pelmor = await openPelmor();
  assert.equal(await describedOnTab(pelmor), 'Blank: no run has started. Type a and b, then press Run.');

  await pelmor.startRun('3.7', '2');
  const halves = /^Lower half, a = 3\.7: (\d+) colours?(, [a-z ]+ \d+ %){1,3}\. Upper half, b = 2: (\d+) colours?(, [a-z ]+ \d+ %){1,3}\.$/;
  const first = await describedOnTab(pelmor);
  console.log(`on Tab, during the run: ${first}`);
  assert.match(first, halves);
  await pelmor.pause(1000); // a second of running
  const later = await describedAgainUnlike(pelmor, first);
  console.log(`a second later, on a key: ${later}`);
  assert.match(later, halves);
  assert.equal(await pelmor.focused(), 'PictureFrame', 'the key left the focus on the picture');

  await pelmor.click('cmdRestart');
  await pelmor.waitUntil(() => !document.getElementById('cmdDraw').disabled);
  const restarted = await describedOnTab(pelmor);
  assert.match(restarted, /^Restarted: /);
  assert.match(restarted.replace(/^Restarted: [^.]*\. /, ''), halves);
  // Never pushed to the listener: the picture is no live region, nor in one.
  assert.equal(await pelmor.evaluate(() => document.getElementById('PictureFrame').closest('[aria-live]')), null);
});

test('the failure message is a dialog named by its title and described by its message', async () => {
  pelmor = await openPelmor();
  await pelmor.type('Text2', '40');
  await pelmor.click('cmdDraw');
  await pelmor.waitFor('dialog#failure[open]');
  const message = await pelmor.evaluate(() => document.getElementById('failure-message').textContent);
  const tree = await accessibleById(pelmor.page);
  assert.equal(tree.failure.role, 'dialog');
  assert.equal(tree.failure.name, 'Pelmor');
  assert.equal(tree.failure.description, message.replace(/\s+/g, ' ').trim());
  assert.equal(tree['failure-close'].name, 'Close');
});

test('the end is announced: a status, and the focused Start again described by it', async () => {
  pelmor = await openPelmor();
  await pelmor.click('close');
  await pelmor.waitForExit();
  const tree = await accessibleById(pelmor.page);
  assert.deepEqual(tree['ended-message'], {role: 'status', name: '', description: '', focusable: false});
  assert.equal(tree['start-again'].description, 'Pelmor has ended.');
  assert.equal(await pelmor.focused(), 'start-again');
});
