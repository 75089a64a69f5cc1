// The page's folder in the browser (storage blocked or full, two tabs of
// the page, the reader's files), its addresses, its loading and its
// offline visits, in Chromium and, where the machine has it, Firefox.
import assert from 'node:assert/strict';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  balancerToPrintout, browsers, folderWith, keys, launchBrowser, menuPictures, openPage, ownQuiz, pause, picturesOf, scriptRun,
  serveSite, setting, until, waitForPicture,
} from './support.mjs';

let site;
let menu;
before(async () => {
  site = await serveSite(setting('ORRERY_WEB_SITE'));
  menu = menuPictures();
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
const ownFiles = (page) => text(page, 'own-files');
// A Chromium of the test's own, with storage of its own, closed whatever way
// the test ends.
async function inOwnChromium(body) {
  const browser = await launchBrowser();
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}
// Waits until the browser's storage holds the files of these names, before
// the page is left.
const untilKept = (page, names) => until(`${names.join(' ')} kept`, () => page.evaluate((wanted) => new Promise(
  (resolve) => {
    const opening = indexedDB.open('orrery-folder');
    opening.onsuccess = () => {
      const keys = opening.result.transaction('files').objectStore('files').getAllKeys();
      keys.onsuccess = () => {
        opening.result.close();
        resolve(wanted.every((name) => keys.result.includes(name)));
      };
    };
  }), names));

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
      assert.match(await text(earlier, 'notice'), /^Another tab of this page changed your files: MINE\.(NAM|DAT), MINE\.(NAM|DAT)\.$/);
      assert.deepEqual([...earlier.errors, ...later.errors], []);
    } finally {
      await browser.close();
    }
  });
}

test('chromium: with the storage full the page says the change was not kept, and goes on', () => inOwnChromium(async (browser) => {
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
}));

// What the page's folder holds, name: text.
const folderFiles = (page) => page.evaluate(() => Object.fromEntries(Module.FS.readdir('/home/reader')
  .filter((name) => name !== '.' && name !== '..')
  .map((name) => [name, new TextDecoder('latin1').decode(Module.FS.readFile(`/home/reader/${name}`))])));
const uploaded = (files) => {
  const folder = folderWith(files);
  return Object.keys(files).map((name) => join(folder, name));
};

// Addresses a link may hold: each opens the menu with its word, writes
// nothing into the reader's folder and leaves the page usable.
const badAddresses = [
  { address: '#%', word: /^The address "#%" is malformed: here is the menu\.$/ },
  { address: '#clipview/100%', word: /^The address "#clipview\/100%" is malformed/ },
  { address: '#clipview', word: /^The address names no picture library/ },
  { address: '#clipview/nosuch', word: /^There is no picture library "nosuch" on the disk or in your files/ },
  { address: '#clipview/SAMPLE/x', word: /^There is no picture library "SAMPLE\/x"/ },
  { address: '?volume=loud', word: /ORRERY_VOLUME/, dropped: true },
  {
    address: '?sound=on&volume=20',
    word: /^The address's sound is left out: ORRERY_SOUND must be auto, off or wav:PATH, not 'on'\.$/,
    search: '?volume=20',
  },
  { address: '?sound=wav:UTILITY.DAT', word: /^An address cannot choose a file for the page to write \(sound=wav:UTILITY\.DAT\)/ },
];

for (const [name, launch] of browsers) {
  test(`${name}: a bad address opens the menu with a word and writes no file`, async () => {
    const browser = await launch();
    try {
      for (const { address, word, dropped, search } of badAddresses) {
        const page = await openPage(browser, site.url);
        await waitForPicture(page, menu, 'the menu');
        await (await page.$('#open')).uploadFile(...uploaded(ownQuiz));
        await untilKept(page, Object.keys(ownQuiz));
        await page.goto(`${site.url}${address}`, { waitUntil: 'load' });
        await waitForPicture(page, menu, `the menu at ${address}`);
        assert.match(await until(`the word at ${address}`, () => text(page, 'notice')), word);
        if (dropped) assert.equal(await page.evaluate(() => location.search), '', `${address} is dropped`);
        if (search) assert.equal(await page.evaluate(() => location.search), search, `what is left of ${address}`);
        // The menu answers keys: the mark moves to MATCHER.
        await page.keyboard.press('ArrowDown');
        await waitForPicture(page, picturesOf(scriptRun('gomenu', [], 'Down').dump), `the menu's keys at ${address}`);
        await pause(500);
        assert.deepEqual(await folderFiles(page), ownQuiz, address);
        assert.deepEqual(page.errors, [], address);
        await page.browserContext().close();
      }
    } finally {
      await browser.close();
    }
  });
}

test('chromium: an address cannot send the printout into a file of the reader\'s', () => inOwnChromium(async (browser) => {
  const page = await openPage(browser, site.url);
  await waitForPicture(page, menu, 'the menu');
  await (await page.$('#open')).uploadFile(...uploaded(ownQuiz));
  await untilKept(page, Object.keys(ownQuiz));
  await page.goto(`${site.url}?printer=UTILITY.DAT#balancer`, { waitUntil: 'load' });
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer\'s title');
  assert.match(await text(page, 'notice'), /^An address cannot choose a file for the page to write \(printer=UTILITY\.DAT\): printouts go to lpt1\.txt as usual\.$/);
  await keys(page, balancerToPrintout.typed);
  const printed = scriptRun('balancer', [], balancerToPrintout.script);
  await waitForPicture(page, picturesOf(printed.dump), 'balancer after the printout');
  await pause(300);
  assert.deepEqual(await folderFiles(page), { ...ownQuiz, 'lpt1.txt': printed.printer });
}));

// Each file offered gets a word: copied, or refused and why. Each row
// offers its files to a fresh page; the folder and the links that follow.
const catalogueOf = (...entries) => `Quizzes of the test\r\nname, file\r\n${entries.length}\r\n${
  entries.map((entry) => `${entry}\r\n`).join('')}0\r\n`;
const offers = [
  { files: { [`${'Q'.repeat(62)}.QZ`]: 'x' }, words: [/was not copied: its name is longer than 64 characters\.$/],
    folder: [], links: '' },
  { files: { 'PHOTO.PNG': '\x89PNG' }, words: [/^PHOTO\.PNG was not copied: it is a picture: make a picture library of it with cliplib/],
    folder: [], links: '' },
  { files: { 'NOTES.TXT': 'notes' }, words: [/^NOTES\.TXT was not copied: the programs read quizzes/], folder: [], links: '' },
  { files: { 'ONE.QZ': ownQuiz['ONE.QZ'] },
    words: [/^ONE\.QZ was copied into your files\.$/, /^matcher lists ONE\.QZ once your UTILITY\.DAT names it\.$/],
    folder: ['ONE.QZ'], links: '' },
  { files: ownQuiz, words: [/^UTILITY\.DAT was copied/, /^ONE\.QZ was copied/], folder: ['ONE.QZ', 'UTILITY.DAT'],
    links: 'matcher' },
  // A catalogue's quizzes may have any names.
  { files: { 'UTILITY.DAT': catalogueOf('Capitals,CAPITALS.TXT'), 'CAPITALS.TXT': ownQuiz['ONE.QZ'] },
    words: [/^UTILITY\.DAT was copied/, /^CAPITALS\.TXT was copied/], folder: ['CAPITALS.TXT', 'UTILITY.DAT'],
    links: 'matcher' },
  // One file per name whatever its case: the new one replaces the old.
  { before: ownQuiz, files: { 'utility.dat': ownQuiz['UTILITY.DAT'] },
    words: [/^utility\.dat was copied into your files, in place of your UTILITY\.DAT\.$/],
    folder: ['ONE.QZ', 'utility.dat'], links: 'matcher' },
];

test('chromium: every file offered is copied or refused with a word', () => inOwnChromium(async (browser) => {
  for (const { before: earlier, files, words, folder, links } of offers) {
    const what = Object.keys(files).join(' ');
    const page = await openPage(browser, site.url);
    await waitForPicture(page, menu, 'the menu');
    if (earlier) {
      await (await page.$('#open')).uploadFile(...uploaded(earlier));
      await until('the earlier files', async () => Object.keys(await folderFiles(page)).length > 0);
    }
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
    await (await page.$('#open')).uploadFile(...uploaded(files));
    const said = await until(`the word for ${what}`, () => text(page, 'notice'));
    const sentences = said.split('\n');
    assert.equal(sentences.length, words.length, `${what}: ${said}`);
    words.forEach((word, i) => assert.match(sentences[i], word, what));
    assert.deepEqual(Object.keys(await folderFiles(page)).sort(), folder, what);
    const shownLinks = await page.evaluate(() => [...document.querySelectorAll('#own-files a')]
      .map((link) => link.textContent).join(' '));
    assert.equal(shownLinks, links, what);
    await page.browserContext().close();
  }
}));

test('chromium: the reader\'s files can be removed, and the disk\'s quizzes come back', () => inOwnChromium(async (browser) => {
  const page = await openPage(browser, `${site.url}#matcher`);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title');
  const broken = { 'UTILITY.DAT': 'Quizzes\r\nname, file\r\nxyz\r\n' };
  await (await page.$('#open')).uploadFile(...uploaded(broken), ...ownLibrary('MINE'));
  await until('the library', async () => /clipview MINE/.test(await ownFiles(page)));
  await page.keyboard.press('Enter');
  await until('matcher\'s failure', () => text(page, 'dialog'));
  await page.click('#dialog-button');
  await waitForPicture(page, menuPictures('matcher'),
    'the menu after the failure');
  // Back to the disk's quizzes, and one file of the library removed:
  // after a reload they stay away.
  const press = (label) => page.evaluate((wanted) => [...document.querySelectorAll('#own-files button')]
    .find((button) => button.textContent === wanted || button.getAttribute('aria-label') === wanted).click(), label);
  await press('Back to the disk\'s quizzes');
  await press('Remove MINE.NAM');
  assert.deepEqual(Object.keys(await folderFiles(page)), ['MINE.DAT']);
  await pause(500);
  await page.goto(`${site.url}#matcher`, { waitUntil: 'load' });
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title after a reload');
  assert.deepEqual(Object.keys(await folderFiles(page)), ['MINE.DAT']);
  assert.doesNotMatch(await ownFiles(page), /clipview|matcher/);
  await page.keyboard.press('Enter');
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], 'Enter').dump), 'the disk\'s quizzes');
  assert.deepEqual(page.errors, []);
}));

// A site that lacks a file, or serves one with the wrong type: the page
// says in plain words what failed, never the loader's text.
const brokenSites = [
  { missing: ['orrery.wasm'], word: /its file orrery\.wasm is missing from the site \(the server answered 404\)/ },
  { missing: ['orrery.data'], word: /its file orrery\.data is missing from the site/ },
  { missing: ['orrery.js'], word: /its file orrery\.js is missing from the site/ },
  { types: { 'orrery.wasm': 'application/octet-stream' }, starts: true },
];

test('chromium: loading shows its progress, and a site that lacks a file says which', () => inOwnChromium(async (browser) => {
  for (const { missing, types, word, starts } of brokenSites) {
    const what = JSON.stringify(missing || types);
    const broken = await serveSite(setting('ORRERY_WEB_SITE'), { missing, types });
    const page = await openPage(browser, broken.url);
    if (starts) {
      await waitForPicture(page, menu, `the menu with ${what}`);
      await pause(300);
      assert.equal(await text(page, 'notice'), null, what);
      assert.equal(await text(page, 'loading'), null, what);
    } else {
      const said = await until(`the word with ${what}`, async () => {
        const shown = await text(page, 'loading-text');
        return shown && !/^Loading/.test(shown) ? shown : null;
      });
      assert.match(said, word, what);
      assert.doesNotMatch(await page.evaluate(() => document.body.innerText), /Aborted|ASSERTIONS|RuntimeError/, what);
    }
    assert.deepEqual(page.errors.filter((error) => !/orrery\.data/.test(error)), [], what);
    await page.browserContext().close();
    await broken.close();
  }
  // Opened as a file, the page says to serve it.
  const page = await openPage(browser, `file://${setting('ORRERY_WEB_SITE')}/index.html`);
  assert.match(await until('the word for a file', async () => {
    const shown = await text(page, 'loading-text');
    return shown && !/^Loading/.test(shown) ? shown : null;
  }), /^This page has to be served over http, not opened as a file/);
  await page.browserContext().close();

  // On a slow line the progress is shown and grows until the menu.
  const slow = await openPage(browser, 'about:blank');
  const cdp = await slow.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 20, downloadThroughput: 400 * 1024, uploadThroughput: 400 * 1024,
  });
  await slow.goto(site.url, { waitUntil: 'domcontentloaded' });
  // Sampled until the loading is over, however long a loaded machine
  // takes; the menu shows once it is.
  const seen = [];
  const sampleUntil = Date.now() + 120000;
  while ((await text(slow, 'loading')) !== null && Date.now() < sampleUntil) {
    seen.push(await slow.evaluate(() => document.getElementById('loading-bar').value));
    await pause(50);
  }
  await waitForPicture(slow, menu, 'the menu on a slow line', 60000);
  assert.ok(seen.some((value) => value > 0 && value < 1), `the progress seen: ${seen.join(' ')}`);
  assert.ok(seen.every((value, i) => i === 0 || value >= seen[i - 1]), `the progress seen: ${seen.join(' ')}`);
  assert.equal(await text(slow, 'loading'), null);
}));

// The page once visited opens with the server stopped; a new build (a
// changed file and a new identity of the service worker) is taken at the
// next visit, and the reader is told.
for (const [name, launch] of browsers) {
  test(`${name}: the page works offline after one visit, and takes a new build at the next`, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'orrery-web-site-'));
    cpSync(setting('ORRERY_WEB_SITE'), folder, { recursive: true });
    let server = await serveSite(folder);
    const { port } = server;
    const browser = await launch();
    try {
      const page = await openPage(browser, server.url);
      await waitForPicture(page, menu, 'the menu');
      await until('the service worker', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
      if (name === 'chromium') {
        const cdp = await page.createCDPSession();
        const manifest = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        assert.equal(JSON.parse(manifest.data).display, 'standalone');
        // Installable, but that the test's browser context is a private one.
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
      }
      await server.close();
      await page.reload({ waitUntil: 'load' });
      await waitForPicture(page, menu, 'the menu offline');
      await (await page.$('#open')).uploadFile(...ownLibrary('MINE'));
      await until('the library offline', async () => /clipview MINE/.test(await ownFiles(page)));

      // The new build: index.html marked, the service worker's identity changed.
      const index = join(folder, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="new">\n<title>'));
      const worker = join(folder, 'service-worker.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const build = '[^']*'/, 'const build = \'new\''));
      server = await serveSite(folder, { port });
      await page.reload({ waitUntil: 'load' });
      await waitForPicture(page, menu, 'the menu of the new build');
      const marked = () => page.evaluate(() => document.querySelector('meta[name="build"]') !== null);
      assert.ok(await marked(), 'the new build\'s page');
      assert.match(await until('the word of the new build', () => text(page, 'update-note')), /updated to a new build/);
      await server.close();
      await page.reload({ waitUntil: 'load' });
      await waitForPicture(page, menu, 'the new build offline');
      assert.ok(await marked(), 'the new build\'s page offline');
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
}

// A reader of an earlier build of the page kept the folder in one database
// named by its path (emscripten's IDBFS): the page takes those files over.
test('chromium: the files that an earlier build of the page kept are taken over', () => inOwnChromium(async (browser) => {
  const page = await openPage(browser, `${site.url}icon.svg`);
  const files = ownLibrary('MINE').map((file) => [file.replace(/^.*\//, ''), [...readFileSync(file)]]);
  await page.evaluate(async (kept) => {
    const opening = indexedDB.open('/home/reader', 21);
    opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA')
      .createIndex('timestamp', 'timestamp', { unique: false });
    const database = await new Promise((resolve) => { opening.onsuccess = () => resolve(opening.result); });
    const transaction = database.transaction('FILE_DATA', 'readwrite');
    const store = transaction.objectStore('FILE_DATA');
    store.put({ timestamp: new Date(), mode: 0o40777 }, '/home/reader');
    for (const [name, bytes] of kept) {
      store.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) }, `/home/reader/${name}`);
    }
    await new Promise((resolve) => { transaction.oncomplete = resolve; });
    database.close();
  }, files);
  await page.goto(site.url, { waitUntil: 'load' });
  await waitForPicture(page, menu, 'the menu');
  await until('the earlier library', async () => /clipview MINE/.test(await ownFiles(page)));
  assert.deepEqual(Object.keys(await folderFiles(page)).sort(), ['MINE.DAT', 'MINE.NAM']);
  await until('the earlier database removed', () => page.evaluate(async () => (await indexedDB.databases())
    .every((known) => known.name !== '/home/reader')));
  await page.reload({ waitUntil: 'load' });
  await until('the library kept after a reload', async () => /clipview MINE/.test(await ownFiles(page)));
}));
