// The page for a screen reader and the small things around the screen, in
// headless Chromium: the screen's text in the accessibility tree with its
// marked item, in step as the programs go and in graphics mode too, said
// politely when it changes; the page's landmarks; the printout's buttons in
// view and its Clear undone; the dark colour scheme; and the saved screen's
// name in the reader's own time.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keys, menuPictures, openPage, pause, picturesOf, scriptRun, siteAndBrowser, waitForPicture } from './support.mjs';

const shared = siteAndBrowser();


// What the accessibility tree gives of the screen's text: its rows, and the
// selected one's.
async function screenText(page) {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const find = (node) => (node.role === 'listbox' && node.name === 'The screen\'s text' ? node
    : (node.children || []).map(find).find(Boolean));
  const list = find(tree);
  assert.ok(list, 'the screen\'s text is in the accessibility tree');
  const options = (list.children || []).filter((node) => node.role === 'option');
  const clean = (text) => text.replace(/\s+/g, ' ').trim();
  return { rows: options.map((node) => clean(node.name)), selected: options.filter((node) => node.selected).map((node) => clean(node.name)) };
}

// Waits until the tree's text holds a row matching the pattern.
async function textWith(page, pattern, what) {
  let text = null;
  for (const end = Date.now() + 60000; Date.now() < end;) {
    text = await screenText(page);
    if (text.rows.some((row) => pattern.test(row))) return text;
    await pause(100);
  }
  throw new Error(`${what}: no row like ${pattern} in ${JSON.stringify(text.rows)}`);
}

const news = (page) => page.$eval('#screen-news', (region) => region.textContent);

test('the accessibility tree holds the screen\'s text and its marked item, in step with the programs', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  let text = await textWith(page, /In this issue:/, 'the menu');
  assert.ok(text.rows.includes('BALANCER Ledgerwise, the checkbook reconciler'), JSON.stringify(text.rows));
  assert.deepEqual(text.selected, ['BALANCER Ledgerwise, the checkbook reconciler']);
  // The mark moved is said.
  await keys(page, ['ArrowDown']);
  await page.waitForFunction(() => /MATCHER/.test(document.getElementById('screen-news').textContent),
    { timeout: 60000 });
  assert.match(await news(page), /^MATCHER\s+Geodrill, the geography quizzes$/);
  text = await screenText(page);
  assert.deepEqual(text.selected, ['MATCHER Geodrill, the geography quizzes']);

  await keys(page, ['Enter']);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title');
  const title = await screenText(page);
  const native = scriptRun('matcher', [], 'Enter');
  await keys(page, ['Enter']);
  await waitForPicture(page, picturesOf(native.dump), 'matcher\'s choice of quiz');
  const choice = await screenText(page);
  assert.notDeepEqual(choice.rows, title.rows, 'the text follows the screen');
  assert.equal(choice.selected.length, 1, `one marked quiz: ${JSON.stringify(choice)}`);
  assert.ok(choice.rows.includes(choice.selected[0]));
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('the graphics screen\'s text is mirrored too', async () => {
  const page = await openPage(shared.browser, `${shared.site.url}#clipview/sample`);
  await waitForPicture(page, picturesOf(scriptRun('clipview', ['SAMPLE'], '').dump), 'clipview');
  const text = await textWith(page, /\S/, 'clipview');
  assert.ok(text.rows.length >= 3, `clipview's names: ${JSON.stringify(text.rows)}`);
  assert.deepEqual(text.selected, []);
  await page.browserContext().close();
});

test('the page has its landmarks: a heading, the screen\'s role and label, a status, an alert dialog with focus', async () => {
  const page = await openPage(shared.browser, `${shared.site.url}#matcher`);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher');
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const all = [];
  const walk = (node) => {
    all.push(node);
    (node.children || []).forEach(walk);
  };
  walk(tree);
  assert.ok(all.some((node) => node.role === 'heading' && node.level === 1 && node.name === 'Orrery'), 'an h1');
  assert.ok(all.some((node) => node.role === 'application' && node.name === 'The screen of the disk\'s programs'), 'the screen');
  assert.equal(await page.$eval('#notice', (notice) => notice.getAttribute('role')), 'status');
  // Button borders at least 3:1 against the page's black.
  const borders = await page.$$eval('button', (buttons) => buttons.map((button) => getComputedStyle(button).borderTopColor));
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  for (const colour of new Set(borders)) {
    const ratio = (luminance(colour) + 0.05) / 0.05;
    assert.ok(ratio >= 3, `a button border of ${colour}: ${ratio.toFixed(2)}:1`);
  }
  // A run-time failure's dialog.
  const folder = (await import('./support.mjs')).folderWith({ 'UTILITY.DAT': 'Quizzes\r\nname, file\r\nxyz\r\n' });
  await (await page.$('#open')).uploadFile(`${folder}/UTILITY.DAT`);
  await page.waitForFunction(() => Module.FS.analyzePath('/home/reader/UTILITY.DAT').exists, { timeout: 60000 });
  await page.focus('#screen');
  await keys(page, ['Enter']);
  await page.waitForFunction(() => !document.getElementById('dialog').hidden, { timeout: 60000 });
  assert.deepEqual(await page.evaluate(() => {
    const dialog = document.getElementById('dialog');
    return [dialog.getAttribute('role'), dialog.contains(document.activeElement)];
  }), ['alertdialog', true]);
  await page.browserContext().close();
});

test('the printout\'s Save and Clear stay in view, and Clear is undone', async () => {
  const page = await openPage(shared.browser, shared.site.url, { viewport: { width: 1280, height: 800 } });
  await waitForPicture(page, menuPictures(), 'the menu');
  const long = Array.from({ length: 300 }, (_, i) => `line ${i + 1}`).join('\n');
  await page.evaluate((text) => {
    Module.FS.writeFile('/home/reader/lpt1.txt', text);
    Module.orrery.keepFiles();
  }, long);
  await page.waitForFunction(() => !document.getElementById('printout').hidden, { timeout: 60000 });
  // What is at the middle of each button is the button: seen, without scrolling.
  const inView = async () => page.evaluate(() => ['printout-save', 'printout-clear'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.id ?? null;
  }));
  assert.deepEqual(await inView(), ['printout-save', 'printout-clear']);
  await page.$eval('#printout-text', (text) => { text.scrollTop = text.scrollHeight; });
  assert.deepEqual(await inView(), ['printout-save', 'printout-clear'], 'after scrolling the printout');

  const kept = () => page.evaluate(() => {
    try {
      return Module.FS.readFile('/home/reader/lpt1.txt', { encoding: 'utf8' });
    } catch (error) {
      return null;
    }
  });
  await page.click('#printout-clear');
  await page.waitForFunction(() => !document.getElementById('printout-cleared').hidden, { timeout: 60000 });
  assert.equal(await kept(), null, 'Clear removes the printout');
  assert.equal(await page.$eval('#printout', (panel) => panel.hidden), true);
  assert.equal(await page.$eval('#printout-cleared', (undo) => undo.hidden), false, 'Undo is offered');
  await page.click('#printout-undo');
  await page.waitForFunction(() => !document.getElementById('printout').hidden, { timeout: 60000 });
  assert.equal(await kept(), long, 'Undo puts the printout back');
  assert.equal(await page.$eval('#printout-text', (text) => text.textContent), long);
  assert.equal(await page.$eval('#printout-cleared', (undo) => undo.hidden), true);
  await page.browserContext().close();
});

test('a dark colour scheme, and the saved screen named in the reader\'s own time', async () => {
  const page = await openPage(shared.browser, 'about:blank');
  // Far from UTC, so that its date and hour are never UTC's.
  await page.emulateTimezone('Pacific/Kiritimati');
  await page.goto(shared.site.url, { waitUntil: 'load' });
  await waitForPicture(page, menuPictures(), 'the menu');
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'dark');
  const { name, local } = await page.evaluate(() => new Promise((resolve) => {
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function caught() {
      HTMLAnchorElement.prototype.click = click;
      const now = new Date();
      const two = (n) => String(n).padStart(2, '0');
      resolve({ name: this.download, local: `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-${two(now.getHours())}` });
    };
    document.getElementById('picture').click();
  }));
  assert.match(name, /^gomenu-\d{8}-\d{6}\.png$/);
  assert.equal(name.slice('gomenu-'.length, 'gomenu-'.length + 11), local, `${name} is not in local time`);
  await page.browserContext().close();
});
