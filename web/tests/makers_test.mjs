// The page's quiz maker, the quizzes in links and the picture-library maker,
// in Chromium: the files they write are quizlib's and cliplib's, byte for
// byte, their words are the tools', at their fields, and a link's quiz plays
// without touching the reader's folder.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { deflateRawSync, deflateSync } from 'node:zlib';
import { folderWith, keys, menuPictures, openPage, picturesOf, scriptRun, setting, siteAndBrowser, until, waitForPicture } from './support.mjs';

const shared = siteAndBrowser();
let menu;
before(() => {
  menu = menuPictures();
});

// quizlib run natively in folder; its status and what it said.
function quizlib(folder, ...words) {
  const run = spawnSync(setting('ORRERY_QUIZLIB'), words, {
    cwd: folder, env: { PATH: process.env.PATH, HOME: folder, ORRERY_DISPLAY: 'headless', ORRERY_DISK: '' },
    encoding: 'utf8',
  });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// A quiz as the form holds it: the name, the headings and the rows.
const cities = {
  name: 'Villes, fleuves',
  headings: ['Ville, pays', 'Fleuve "principal"'],
  rows: [['Zürich, Schweiz', 'Limmat'], ['Besançon', 'Doubs, "le"'], ['Malmö "city"', 'Öresund'],
    ['Córdoba', 'Guadalquivir']],
};
const tsv = (quiz) => [quiz.headings, ...quiz.rows].map((row) => row.join('\t')).join('\n');

// What quizlib make and quizlib add write for the quiz: file name: bytes.
function quizlibFiles(quiz, file) {
  const folder = folderWith({});
  writeFileSync(join(folder, 'source.tsv'), `${tsv(quiz)}\n`);
  const made = quizlib(folder, 'make', file, 'source.tsv');
  assert.equal(made.status, 0, made.err);
  const added = quizlib(folder, 'add', '.', quiz.name, file);
  assert.equal(added.status, 0, added.err);
  return Object.fromEntries([file, 'UTILITY.DAT'].map((name) => [name, readFileSync(join(folder, name)).toString('latin1')]));
}

// quizlib make's words for a source, without its "NAME, line N: ".
function quizlibWords(quiz) {
  const folder = folderWith({});
  writeFileSync(join(folder, 'source.tsv'), `${tsv(quiz)}\n`);
  const made = quizlib(folder, 'make', 'Q.QZ', 'source.tsv');
  return `${made.out}\n${made.err}`.split('\n').map((line) => line.match(/source\.tsv, line \d+: (.*)$/))
    .filter((match) => match).map((match) => match[1]);
}

// Opens "Make" once the menu shows (or, with shown, once the screen shows
// what it is given).
async function openMaker(page, shown = menu) {
  await waitForPicture(page, shown, 'the first screen');
  await page.click('#make-button');
  await page.waitForSelector('#make-i20');
}

// The form filled as the quiz says, each field's input told to the page.
async function fill(page, quiz) {
  await page.evaluate(({ name, headings, rows }) => {
    const set = (id, value) => {
      const input = document.getElementById(`make-${id}`);
      input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set('name', name);
    headings.forEach((heading, i) => set(`h${i}`, heading));
    for (let r = 1; r <= 20; r += 1) {
      set(`i${r}`, rows[r - 1] ? rows[r - 1][0] : '');
      set(`a${r}`, rows[r - 1] ? rows[r - 1][1] : '');
    }
  }, quiz);
}

// The files of a folder of the page (relative to the reader's), as latin1 text.
const folderFiles = (page, folder = '') => page.evaluate((sub) => {
  const path = `/home/reader${sub ? `/${sub}` : ''}`;
  let names;
  try {
    names = Module.FS.readdir(path).filter((name) => name !== '.' && name !== '..' &&
      Module.FS.isFile(Module.FS.stat(`${path}/${name}`).mode));
  } catch (error) {
    return null;
  }
  return Object.fromEntries(names.map((name) => [name,
    String.fromCharCode(...Module.FS.readFile(`${path}/${name}`))]));
}, folder);

const said = (page, at) => page.$eval(`#said-${at}`, (element) => element.textContent);

const notice = (page) => page.$eval('#notice', (element) => (element.hidden ? null : element.textContent));

test('the quiz maker writes what quizlib make and add write, and matcher plays it to its score', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  await fill(page, cities);
  for (const at of ['name', 'h0', 'h1', 'r0', 'quiz', ...cities.rows.flatMap((_, r) => [`i${r + 1}`, `a${r + 1}`])]) {
    assert.equal(await said(page, at), '', at);
  }
  await page.click('#make-play');
  const want = quizlibFiles(cities, 'VILLESFL.QZ');
  await until('the quiz written', async () => (await folderFiles(page, 'quizzes'))?.['UTILITY.DAT']);
  assert.deepEqual(await folderFiles(page, 'quizzes'), want);

  // A quiz of one item scores the same however it is dealt: played from
  // the form to its score, as matcher shows it natively.
  const one = { name: 'One', headings: ['COUNTRY', 'CAPITAL'], rows: [['France', 'Paris']] };
  const page2 = await openPage(shared.browser, shared.site.url);
  await openMaker(page2);
  await fill(page2, one);
  await page2.click('#make-play');
  const files = quizlibFiles(one, 'ONE.QZ');
  await waitForPicture(page2, picturesOf(scriptRun('matcher', [], '', { files }).dump), 'matcher\'s title');
  await keys(page2, ['Space', 300, 'Enter', 300, 'Escape']);
  await waitForPicture(page2, picturesOf(scriptRun('matcher', [], 'Space Enter Esc', { files }).dump), 'the score');
  assert.deepEqual(await folderFiles(page2, 'quizzes'), files);
  assert.deepEqual([...page.errors, ...page2.errors], []);
  await page.browserContext().close();
  await page2.browserContext().close();
});

// Each of quizlib's refusals (and its note) at the field it is about.
const faults = [
  { at: 'h1', change: (quiz) => { quiz.headings[1] = 'CAPITAL ↔'; } },
  { at: 'i1', change: (quiz) => { quiz.rows[0][0] = 'France is a long country name'; } },
  { at: 'a2', change: (quiz) => { quiz.rows[1][1] = '€uro'; } },
  { at: 'a3', change: (quiz) => { quiz.rows[2][1] = ''; } },
  { at: 'a1', note: true, change: (quiz) => { quiz.rows[1][1] = quiz.rows[0][1]; } },
];
const good = () => ({ name: 'Capitals', headings: ['COUNTRY', 'CAPITAL'],
  rows: [['France', 'Paris'], ['Spain', 'Madrid'], ['Italy', 'Rome']] });

test('each refusal of quizlib appears at its field, and a refused quiz is not written', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  for (const { at, note, change } of faults) {
    const quiz = good();
    change(quiz);
    const words = quizlibWords(quiz);
    assert.equal(words.length, 1, `${at}: quizlib says one thing: ${words}`);
    await fill(page, quiz);
    assert.equal(await said(page, at), words[0], at);
    if (note) continue;
    await page.click('#make-play');
    assert.match(await said(page, 'quiz'), /^The quiz is not written until the words above are seen to\.$/, at);
  }
  // The name, typed a key at a time, is judged by quizlib add's rules.
  await fill(page, good());
  await page.click('#make-name', { clickCount: 3 });
  await page.type('#make-name', 'N'.repeat(32));
  const folder = folderWith({ 'ONE.QZ': 'H\r\nA\r\n1\r\nx\r\ny\r\n' });
  const refused = quizlib(folder, 'add', '.', 'N'.repeat(32), 'ONE.QZ');
  assert.notEqual(refused.status, 0);
  assert.equal(await said(page, 'name'), refused.err.split('\n')[0].replace(/^quizlib: /, ''));
  assert.equal(await folderFiles(page, 'quizzes'), null, 'nothing written');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a quiz of the folder is opened in the form, changed and saved over itself', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  const first = good();
  await fill(page, first);
  await page.click('#make-play');
  await until('the quiz written', async () => (await folderFiles(page, 'quizzes'))?.['CAPITALS.QZ']);
  await page.click('#make-new');
  assert.equal(await page.$eval('#make-i1', (input) => input.value), '');
  // The reader's quizzes are kept with the reader's files: the page opened
  // again has them.
  await until('the quiz kept', () => page.evaluate(() => new Promise((resolve) => {
    const opening = indexedDB.open('orrery-folder');
    opening.onsuccess = () => {
      const names = opening.result.transaction('files').objectStore('files').getAllKeys();
      names.onsuccess = () => {
        opening.result.close();
        resolve(['quizzes/CAPITALS.QZ', 'quizzes/UTILITY.DAT'].every((name) => names.result.includes(name)));
      };
    };
  })));
  // The address is matcher's, whose quizzes are the disk's.
  await page.reload({ waitUntil: 'load' });
  await openMaker(page, picturesOf(scriptRun('matcher', [], '').dump));
  await page.select('#make-quizzes', 'CAPITALS.QZ');
  await page.click('#make-open');
  assert.equal(await page.$eval('#make-i2', (input) => input.value), 'Spain');
  assert.equal(await page.$eval('#make-name', (input) => input.value), 'Capitals');
  const changed = good();
  changed.name = 'Capitals of Europe';
  changed.rows.push(['Portugal', 'Lisbon']);
  await fill(page, changed);
  await page.click('#make-play');
  await until('the quiz saved', async () => /Portugal/.test((await folderFiles(page, 'quizzes'))['CAPITALS.QZ']));
  // As quizlib writes it: one entry, renamed in its place; the same file.
  const want = quizlibFiles(changed, 'CAPITALS.QZ');
  assert.deepEqual(await folderFiles(page, 'quizzes'), want);
  // Download gives the same two files, and writes nothing of the reader's.
  const downloads = await page.evaluate(async () => {
    const caught = [];
    const original = URL.createObjectURL;
    const click = HTMLAnchorElement.prototype.click;
    URL.createObjectURL = (blob) => {
      caught.push(blob);
      return original(blob);
    };
    HTMLAnchorElement.prototype.click = () => {};
    try {
      document.getElementById('make-download').click();
    } finally {
      URL.createObjectURL = original;
      HTMLAnchorElement.prototype.click = click;
    }
    return Promise.all(caught.map(async (blob) => String.fromCharCode(...new Uint8Array(await blob.arrayBuffer()))));
  });
  assert.deepEqual(downloads, [want['CAPITALS.QZ'], want['UTILITY.DAT']]);
  assert.deepEqual(await folderFiles(page, 'quizzes'), want);
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a pasted TSV or CSV fills the rows through quizlib\'s reader', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  const csv = '"Ville, pays","Fleuve ""principal"""\r\n"Zürich, Schweiz",Limmat\r\nBesançon,"Doubs, ""le"""\r\n';
  for (const [source, row2] of [[csv, ['Besançon', 'Doubs, "le"']], ['A\tB\nx\ty\nz\tw\n', ['z', 'w']]]) {
    await page.$eval('#make-source', (area, text) => {
      area.value = text;
      area.dispatchEvent(new Event('input', { bubbles: true }));
    }, source);
    assert.deepEqual(await page.$$eval('#make-i2, #make-a2', (inputs) => inputs.map((input) => input.value)), row2);
  }
  // A source quizlib refuses fills nothing and says why, as quizlib does.
  await page.$eval('#make-source', (area) => {
    area.value = 'A\tB\nonly one column\n';
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
  assert.match(await said(page, 'source'), /^the text, line 2: 1 column, where a line holds two: an item and its answer, separated by a tab$/);
  assert.equal(await page.$eval('#make-i1', (input) => input.value), 'x');
  await page.browserContext().close();
});

// A link of the quiz file's bytes, as any zlib makes it.
const linkOf = (bytes) => `#matcher/quiz=${deflateRawSync(bytes).toString('base64url')}`;
const quizFile = (quiz) => [...quiz.headings, String(quiz.rows.length), ...quiz.rows.flat()].map((line) => `${line}\r\n`)
  .join('');

test('a shared link plays its quiz at once, leaves the folder alone, and "Keep this quiz" keeps it', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  const one = { name: 'One', headings: ['COUNTRY', 'CAPITAL'], rows: [['France', 'Paris']] };
  await fill(page, one);
  await page.click('#make-share');
  const link = await until('the link', () => page.$eval('#make-link', (input) => input.value));
  assert.ok(link.startsWith(`${shared.site.url}#matcher/quiz=`), link);
  await page.browserContext().close();

  const reader = await openPage(shared.browser, link);
  const folder = folderWith({ 'SHARED.QZ': quizFile(one) });
  assert.equal(quizlib(folder, 'add', '.', 'A quiz from a link', 'SHARED.QZ').status, 0);
  const files = Object.fromEntries(['SHARED.QZ', 'UTILITY.DAT'].map((name) => [name,
    readFileSync(join(folder, name)).toString('latin1')]));
  await waitForPicture(reader, picturesOf(scriptRun('matcher', [], '', { files }).dump), 'matcher\'s title');
  await keys(reader, ['Space']);
  await waitForPicture(reader, picturesOf(scriptRun('matcher', [], 'Space', { files }).dump), 'the one quiz listed');
  await keys(reader, ['Enter', 300, 'Escape']);
  await waitForPicture(reader, picturesOf(scriptRun('matcher', [], 'Space Enter Esc', { files }).dump), 'the score');
  assert.deepEqual(await folderFiles(reader), {}, 'the reader\'s folder untouched');
  assert.equal(await folderFiles(reader, 'quizzes'), null);
  assert.equal(await reader.evaluate(() => location.hash), new URL(link).hash, 'the address kept');

  await reader.click('#keep-quiz');
  await until('the word', () => notice(reader));
  assert.equal(await notice(reader), 'The quiz is kept in your quizzes as "COUNTRY and CAPITAL".');
  const kept = await folderFiles(reader, 'quizzes');
  assert.equal(kept['COUNTRYA.QZ'], quizFile(one));
  assert.match(kept['UTILITY.DAT'], /\r\n1\r\nCOUNTRY and CAPITAL,COUNTRYA\.QZ\r\n0\r\n$/);
  assert.deepEqual(reader.errors, []);
  await reader.browserContext().close();
});

test('a quiz of 20 full-length rows makes a link under 2,000 characters', () => {
  const full = { headings: ['H'.repeat(20), 'A'.repeat(20)],
    rows: Array.from({ length: 20 }, (_, i) => [`${i}`.padStart(20, 'ITEMS'), `${i}`.padStart(19, 'ANSWER')]) };
  const link = `${shared.site.url}${linkOf(Buffer.from(quizFile(full), 'latin1'))}`;
  assert.ok(link.length < 2000, `${link.length} characters`);
});

const badLinks = [
  { what: 'a cut link', hash: () => linkOf(Buffer.from(quizFile(good()), 'latin1')).slice(0, 30),
    word: /^The link holds no quiz that can be read \(it may be cut short or altered\): here is the menu\.$/ },
  { what: 'random bytes', hash: () => `#matcher/quiz=${randomBytes(300).toString('base64url')}`,
    word: /^The link (holds no quiz that can be read|'s quiz cannot be played: .*)/ },
  { what: 'a quiz that breaks a rule', hash: () => {
    const quiz = good();
    quiz.rows[0][0] = 'France is a long country name';
    return linkOf(Buffer.from(quizFile(quiz), 'latin1'));
  }, word: /^The link's quiz cannot be played: .*"France is a long country name" is 29 characters long.*Here is the menu\.$/ },
];

test('a cut link, random bytes and a quiz that breaks a rule each get a word and the menu', async () => {
  for (const { what, hash, word } of badLinks) {
    const page = await openPage(shared.browser, `${shared.site.url}${hash()}`);
    await waitForPicture(page, menu, `the menu for ${what}`);
    assert.match(await until(`the word for ${what}`, () => notice(page)), word, what);
    assert.deepEqual(await folderFiles(page), {}, what);
    assert.equal(await folderFiles(page, 'quizzes'), null, what);
    assert.deepEqual(page.errors, [], what);
    await page.browserContext().close();
  }
});

// ---- the picture-library maker

// A PNG of 8-bit RGB or RGBA without gamma or colour-profile chunks, each
// pixel given by pixel(x, y) as [r, g, b, a].
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  typed.copy(out, 4);
  out.writeUInt32BE(crc32(typed), 8 + data.length);
  return out;
}
function png(width, height, pixel, { alpha = true } = {}) {
  const channels = alpha ? 4 : 3;
  const rowBytes = 1 + width * channels;
  const raw = Buffer.alloc(rowBytes * height, 255);
  for (let y = 0; y < height; y += 1) {
    raw[y * rowBytes] = 0;
    if (!pixel) continue;
    for (let x = 0; x < width; x += 1) raw.set(pixel(x, y).slice(0, channels), y * rowBytes + 1 + x * channels);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = alpha ? 6 : 2;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// Three pictures: a disc on a transparent ground, a grey ramp of the
// library's own size given a name, and stripes whose long file name is cut.
const pictureFiles = {
  'disc.png': png(200, 120, (x, y) => ((x - 100) ** 2 + (y - 60) ** 2 < 50 ** 2 ? [20, 30, 40, 255] : [0, 0, 0, 0])),
  'ramp.png': png(88, 52, (x, y) => [x * 2 + y, x * 2 + y, 255 - y * 4], { alpha: false }),
  'averyveryverylongpicturename.png': png(60, 300, (x, y) => (Math.floor(y / 10) % 2 ? [0, 0, 0] : [250, 200, 90]),
    { alpha: false }),
};
const pictureNames = { 'ramp.png': 'Shaded' };

function cliplib(folder, ...words) {
  const run = spawnSync(setting('ORRERY_CLIPLIB'), words, {
    cwd: folder, env: { PATH: process.env.PATH, HOME: folder, ORRERY_DISPLAY: 'headless' }, encoding: 'utf8',
  });
  return { status: run.status, out: run.stdout, err: run.stderr };
}
const inkBits = (record) => [...record].map((byte) => byte.toString(2).padStart(8, '0')).join('');

test('the library maker writes what cliplib add writes for the same PNGs, and clipview shows them', async () => {
  const folder = folderWith({});
  for (const [file, bytes] of Object.entries(pictureFiles)) {
    writeFileSync(join(folder, file), bytes);
    const added = cliplib(folder, 'add', 'MINE', file, ...(pictureNames[file] ? [pictureNames[file]] : []));
    assert.equal(added.status, 0, added.err);
  }
  const want = Object.fromEntries(['MINE.NAM', 'MINE.DAT'].map((name) => [name,
    readFileSync(join(folder, name)).toString('latin1')]));

  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  await (await page.$('#make-pictures')).uploadFile(...Object.keys(pictureFiles).map((file) => join(folder, file)));
  await until('the pictures shown', () => page.$$eval('#make-picture-list li', (items) => items.length === 3));
  // Each shown as the library will hold it, beside its original.
  const records = Buffer.from(want['MINE.DAT'], 'latin1');
  const shown = await page.$$eval('#make-picture-list li canvas', (canvases) => canvases.map((canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, 88, 52);
    let bits = '';
    for (let i = 0; i < data.length; i += 4) bits += data[i] === 0 ? '1' : '0';
    return bits;
  }));
  shown.forEach((bits, k) => assert.equal(bits, inkBits(records.subarray(k * 572, (k + 1) * 572)), `picture ${k + 1}`));
  assert.match(await page.$eval('#make-picture-list li:nth-child(3) .said', (said) => said.textContent),
    /^shown as "averyveryverylon"; note: a name holds 16 bytes, so the file's name was cut to "averyveryverylon"; note: the label shows only "averyveryve"$/);
  await page.$eval('#make-picture-list li:nth-child(2) input', (input, name) => {
    input.value = name;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, pictureNames['ramp.png']);
  await page.type('#make-library', 'MINE');
  await page.click('#make-library-button');
  await until('the library written', async () => (await folderFiles(page))?.['MINE.DAT']);
  assert.deepEqual(await folderFiles(page), want);
  await waitForPicture(page, picturesOf(scriptRun('clipview', ['MINE'], '', { files: want }).dump), 'clipview on MINE');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a broken PNG gets cliplib\'s words, a huge one the page\'s, and neither is taken', async () => {
  const folder = folderWith({});
  writeFileSync(join(folder, 'broken.png'), randomBytes(400));
  writeFileSync(join(folder, 'huge.png'), png(5000, 5000, null, { alpha: false }));
  const native = cliplib(folder, 'add', 'LIB', 'broken.png');
  assert.notEqual(native.status, 0);
  const prefix = native.err.match(/cliplib: (cannot read broken\.png as a PNG picture: )/)[1];

  const page = await openPage(shared.browser, shared.site.url);
  await openMaker(page);
  await (await page.$('#make-pictures')).uploadFile(join(folder, 'broken.png'), join(folder, 'huge.png'));
  const words = await until('the words', async () => {
    const text = await said(page, 'pictures');
    return /huge/.test(text) ? text : null;
  }, 30000);
  assert.equal(words, `${prefix}the browser cannot decode it; cannot read huge.png: a picture of 5000 x 5000 pixels ` +
    'is too large for the page (it takes at most 16777216 pixels: make it smaller first)');
  assert.equal(await page.$$eval('#make-picture-list li', (items) => items.length), 0);
  assert.deepEqual(await folderFiles(page), {});
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});
