// What the page's browser tests share: a local server of the built site,
// headless Chromium through puppeteer-core, the native programs in script
// mode for the screens, notes and printouts to expect, and the canvas read
// back as colour numbers.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

export const setting = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the test is run by ctest)`);
  return value;
};

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.css': 'text/css', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// A static server of the site folder on 127.0.0.1, on a port of its own
// (or the port given, to serve the same site again); the files named in
// missing are not there, and types gives a file another type; pages (path:
// HTML) are served beside it.
export async function serveSite(folder, { missing = [], types: typeOf = {}, port = 0, pages = {} } = {}) {
  const sockets = new Set();
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    if (Object.hasOwn(pages, path)) {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(pages[path]);
      return;
    }
    const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
    const name = file.slice(folder.length).replace(/^\//, '');
    if (!file.startsWith(folder) || !existsSync(file) || missing.includes(name)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = readFileSync(file);
    response.writeHead(200, {
      'Content-Type': typeOf[name] || types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length,
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    // Stopped at once, its open connections too: as a network gone.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      for (const socket of sockets) socket.destroy();
    }),
  };
}

// Headless Chromium; with blockSiteData, a profile whose cookie and site
// data setting blocks every site, as a reader may set it.
export async function launchBrowser({ blockSiteData = false } = {}) {
  const args = ['--headless=new', '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  let userDataDir;
  if (blockSiteData) {
    userDataDir = mkdtempSync(join(tmpdir(), 'orrery-web-profile-'));
    mkdirSync(join(userDataDir, 'Default'));
    writeFileSync(join(userDataDir, 'Default', 'Preferences'),
      JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
  }
  return puppeteer.launch({
    executablePath: process.env.ORRERY_CHROMIUM || '/usr/bin/chromium', args, headless: true, userDataDir,
  });
}

// Headless Firefox through WebDriver BiDi, when the machine has it; with
// blockSiteData, its cookie setting that refuses every site's data.
export const firefoxPath = process.env.ORRERY_FIREFOX || '';
export async function launchFirefox({ blockSiteData = false } = {}) {
  const extraPrefsFirefox = { 'media.autoplay.default': 0 };
  if (blockSiteData) extraPrefsFirefox['network.cookie.cookieBehavior'] = 2;
  return puppeteer.launch({ browser: 'firefox', executablePath: firefoxPath, headless: true, extraPrefsFirefox });
}

// The browsers a test that applies to both runs in: [name, launch].
export const browsers = [['chromium', launchBrowser], ...(firefoxPath ? [['firefox', launchFirefox]] : [])];

// A page of its own (its own storage), 1400 x 1000 unless a viewport is
// given (puppeteer's: size, deviceScaleFactor, isMobile, hasTouch), its
// errors collected.
export async function openPage(browser, url, { viewport = { width: 1400, height: 1000 } } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// A fresh folder holding files (name: text); its path.
export function folderWith(files) {
  const folder = mkdtempSync(join(tmpdir(), 'orrery-web-test-'));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text, 'latin1');
  return folder;
}

// A native program in script mode: keys (a key script) in a fresh folder
// holding files; the dump file's path, the log's lines and the printout.
export function scriptRun(program, args, keys, { files = {}, env = {} } = {}) {
  const folder = folderWith(files);
  writeFileSync(join(folder, 'keys.txt'), keys);
  const run = spawnSync(setting(`ORRERY_${program.toUpperCase()}`), args, {
    cwd: folder,
    env: {
      PATH: process.env.PATH, HOME: folder, ORRERY_DISPLAY: 'headless', ORRERY_KEYS: 'keys.txt', ORRERY_DUMP: 'dump.txt',
      ORRERY_LOG: 'log.txt', ORRERY_DISK: setting('ORRERY_DISK'), ...env,
    },
    encoding: 'utf8',
  });
  if (run.status !== 0) throw new Error(`${program} in script mode: status ${run.status}: ${run.stderr}`);
  const printer = join(folder, 'lpt1.txt');
  return {
    dump: join(folder, 'dump.txt'),
    log: readFileSync(join(folder, 'log.txt'), 'utf8').split('\n').filter((line) => line !== ''),
    printer: existsSync(printer) ? readFileSync(printer, 'utf8') : '',
  };
}

// The pictures that dump number n (the last when not given) looks like:
// cursor and blinking text in each of their phases.
export function picturesOf(dumpFile, n) {
  const out = join(mkdtempSync(join(tmpdir(), 'orrery-web-picture-')), 'pictures');
  const run = spawnSync(setting('ORRERY_DUMP_PICTURE'), [dumpFile, out, ...(n ? [String(n)] : [])], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`orrery_dump_picture: ${run.stderr}`);
  const bytes = readFileSync(out);
  const size = 640 * 400;
  return [0, 1, 2, 3].map((i) => bytes.subarray(i * size, (i + 1) * size));
}

// The menu's pictures: with the mark on the program named (as it stands
// after that program), or as it starts.
export const menuPictures = (mark) => picturesOf(scriptRun('gomenu', [], '',
  mark ? { env: { ORRERY_MENU_MARK: mark } } : {}).dump);

// The canvas as colour numbers of the adapter's palette (255: no such colour).
export async function canvasColours(page) {
  const text = await page.evaluate(() => {
    const palette = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
      0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, 640, 400);
    let out = '';
    for (let i = 0; i < data.length; i += 4) {
      const index = palette.indexOf((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      out += String.fromCharCode(index < 0 ? 255 : index);
    }
    return out;
  });
  return Buffer.from(text, 'latin1');
}

function difference(got, want) {
  for (let i = 0; i < want.length; i += 1) {
    if (got[i] !== want[i]) return `pixel ${i % 640},${Math.floor(i / 640)}: colour ${got[i]}, want ${want[i]}`;
  }
  return '';
}

// Waits until the canvas shows one of the pictures; the first difference
// from the first picture when it does not within timeoutMs.
export async function waitForPicture(page, pictures, what, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  let got = null;
  while (Date.now() < until) {
    got = await canvasColours(page);
    if (pictures.some((picture) => got.equals(picture))) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${what}: the canvas does not show the screen of script mode: ${difference(got, pictures[0])}`);
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until check() gives something true, and gives it; fails with what
// it last gave when that does not come within timeoutMs.
export async function until(what, check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await pause(100);
  }
  throw new Error(`${what}: not within ${timeoutMs} ms (last: ${JSON.stringify(last)})`);
}

// Presses one of puppeteer's keys; over WebDriver BiDi (Firefox) the space
// bar is named by its character.
export const press = (page, key) => page.keyboard.press(
  key === 'Space' && page.browser().protocol === 'webDriverBiDi' ? ' ' : key);

// Presses keys of a key script's kind: names of puppeteer's keys, "text",
// and waits.
export async function keys(page, script) {
  for (const token of script) {
    if (typeof token === 'number') await pause(token);
    else if (token.startsWith('"')) await page.keyboard.type(token.slice(1, -1));
    else await press(page, token);
  }
}

// From balancer's title through the example of a balanced account to the
// printout, as keys for the page and as a key script.
export const balancerToPrintout = (() => {
  const entries = ['3/31/88', '1000.00', '3/12', '250.00', '3/30', '100.5', '', '101', '75.25', '102', '24.75', '',
    '1250.50'];
  const typed = ['Enter'];
  for (const entry of entries) typed.push(500, ...(entry ? [`"${entry}"`] : []), 'Enter');
  typed.push(500, 'Enter', 500, 'Enter', 500, 'Enter', 500, 'Enter', 500, 'Space', 500);
  const script = `Enter${entries.map((entry) => ` wait:500 ${entry ? `"${entry}" ` : ''}Enter`).join('')
  } Enter Enter Enter Enter Space`;
  return { typed, script };
})();

// A quiz catalogue of one quiz of one item, which opens solved: its score
// is the same however the answers are dealt.
export const ownQuiz = {
  'UTILITY.DAT': 'Quizzes made by the test\r\nname, file\r\n1\r\nOne,ONE.QZ\r\n0\r\n',
  'ONE.QZ': 'COUNTRY\r\nCAPITAL\r\n1\r\nFrance\r\nParis\r\n',
};

// For a file of tests: the built site served and Chromium launched before
// them, both closed after; their fields are set once the tests begin.
export function siteAndBrowser() {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await serveSite(setting('ORRERY_WEB_SITE'));
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.site?.close();
  });
  return shared;
}
