// The page's folder in the browser: storage blocked or full, two tabs of
// the page, in Chromium and, where the machine has it, Firefox.
import assert from 'node:assert/strict';
import { copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  browsers, folderWith, launchBrowser, openPage, pause, picturesOf, scriptRun, serveSite, setting, waitForPicture,
} from './support.mjs';

let site;
let menu;
before(async () => {
  site = await serveSite(setting('ORRERY_WEB_SITE'));
  menu = picturesOf(scriptRun('gomenu', [], '').dump);
});
after(() => site?.close());

// A picture library of the reader's: the disk's SAMPLE under another name.
function ownLibrary(name) {
  const folder = folderWith({});
  for (const ending of ['NAM', 'DAT']) {
    copyFileSync(join(setting('ORRERY_DISK'), `SAMPLE.${ending}`), join(folder, `${name}.${ending}`));
  }
  return [join(folder, `${name}.NAM`), join(folder, `${name}.DAT`)];
}

const text = (page, id) => page.evaluate((which) => {
  const element = document.getElementById(which);
  return element.hidden ? null : element.textContent;
}, id);
async function until(what, check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await pause(100);
  }
  throw new Error(`${what}: not within ${timeoutMs} ms (last: ${JSON.stringify(last)})`);
}
const ownFiles = (page) => text(page, 'own-files');

for (const [name, launch] of browsers) {
  test(`${name}: with site data blocked the page runs on a folder in memory and says so once`, async () => {
    const browser = await launch({ blockSiteData: true });
    try {
      const page = await openPage(browser, site.url);
      await waitForPicture(page, menu, 'the menu');
      const note = await until('the storage note', () => text(page, 'storage-note'));
      assert.match(note, /^This browser keeps nothing for this page .*: your files and printouts are lost when the page closes\.$/);
      await (await page.$('#open')).uploadFile(...ownLibrary('MINE'));
      await until('the library in the folder', async () => /clipview MINE/.test(await ownFiles(page)));
      // Keys and waits go on; the note is not repeated.
      await page.keyboard.press('ArrowDown');
      await pause(300);
      assert.equal(await text(page, 'storage-note'), note);
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  });

  test(`${name}: two tabs keep each other's files`, async () => {
    const browser = await launch();
    try {
      const context = await browser.createBrowserContext();
      const open = async () => {
        const page = await context.newPage();
        page.errors = [];
        page.on('pageerror', (error) => page.errors.push(error.message));
        await page.setViewport({ width: 1400, height: 1000 });
        await page.goto(site.url, { waitUntil: 'load' });
        await waitForPicture(page, menu, 'the menu');
        return page;
      };
      const earlier = await open();
      const later = await open();
      await (await later.$('#open')).uploadFile(...ownLibrary('MINE'));
      await until('the library in the tab it was copied into', async () => /clipview MINE/.test(await ownFiles(later)));
      // A key in the earlier tab (a wait that keeps its folder) removes
      // nothing, and that tab is brought up to date.
      await pause(300);
      await earlier.bringToFront();
      await earlier.keyboard.press('ArrowDown');
      await earlier.keyboard.press('ArrowUp');
      await pause(500);
      await later.reload({ waitUntil: 'load' });
      await waitForPicture(later, menu, 'the menu after a reload');
      await until('the library after a reload', async () => /clipview MINE/.test(await ownFiles(later)));
      await until('the library in the other tab', async () => /clipview MINE/.test(await ownFiles(earlier)));
      assert.deepEqual([...earlier.errors, ...later.errors], []);
    } finally {
      await browser.close();
    }
  });
}

test('chromium: with the storage full the page says the change was not kept, and goes on', async () => {
  const browser = await launchBrowser();
  try {
    const page = await openPage(browser, site.url);
    await waitForPicture(page, menu, 'the menu');
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin, quotaSize: 1 });
    await (await page.$('#open')).uploadFile(...ownLibrary('MINE'));
    // The folder is shown as it is, and the reader is told why it was not kept.
    await until('the library in the folder', async () => /clipview MINE/.test(await ownFiles(page)));
    const note = await until('the storage note', () => text(page, 'storage-note'));
    assert.equal(note, 'The last change to your files could not be kept: the browser\'s storage for this page is full.');
    await page.keyboard.press('ArrowDown');
    await pause(300);
    assert.equal(await text(page, 'storage-note'), note);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
