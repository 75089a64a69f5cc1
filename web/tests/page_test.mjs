// The page in headless Chromium: every program's first screen pixel for
// pixel as script mode dumps it, the keys as the programs get them, a whole
// round of the disk with a printout that outlasts a reload, carols' notes as
// WebAudio gets them, and the cost of a page waiting for a key. The first
// screens, the keys and the round run in Firefox too, where the machine
// has it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  balancerToPrintout, browsers, folderWith, keys, launchBrowser, menuPictures, openPage, ownQuiz, pause, picturesOf, press,
  scriptRun, serveSite, setting, waitForPicture,
} from './support.mjs';

let site;
let browser;
let firefox = null; // launched by the first test that runs in it
before(async () => {
  site = await serveSite(setting('ORRERY_WEB_SITE'));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await firefox?.close();
  site?.close();
});

// A test that applies to both browsers runs in each, its title prefixed
// with the browser's name; the body is given the browser and its name.
function inBoth(title, body) {
  for (const [name, launch] of browsers) {
    test(`${name}: ${title}`, async () => {
      if (name !== 'chromium') firefox ??= await launch();
      await body(name === 'chromium' ? browser : firefox, name);
    });
  }
}

const firstScreens = [
  { address: '', program: 'gomenu', args: [], keys: '' },
  { address: '#balancer', program: 'balancer', args: [], keys: '' },
  { address: '#matcher', program: 'matcher', args: [], keys: '' },
  { address: '#carols', program: 'carols', args: [], keys: 'wait:500' },
  // clipview's first page is on the graphics screen (mode 1).
  { address: '#clipview/sample', program: 'clipview', args: ['SAMPLE'], keys: '' },
];

// The menu's screen with its mark on a program.

inBoth('every program\'s first screen on the canvas is the screen of script mode', async (browser) => {
  for (const screen of firstScreens) {
    const expected = picturesOf(scriptRun(screen.program, screen.args, screen.keys).dump);
    const page = await openPage(browser, site.url + screen.address);
    await waitForPicture(page, expected, screen.program);
    assert.deepEqual(page.errors, [], screen.program);
    await page.browserContext().close();
  }
});

inBoth('keys arrive as the codes of the machine\'s keyboard and stay out of the browser', async (browser, name) => {
  const page = await openPage(browser, `${site.url}#carols`);
  await waitForPicture(page, picturesOf(scriptRun('carols', [], 'wait:500').dump), 'carols');
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (event) => window.prevented.push([event.code, event.defaultPrevented]));
  });
  for (const key of ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Insert', 'Backspace', 'Tab']) {
    await page.keyboard.press(key);
  }
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyA');
  await page.keyboard.press('F8');
  await page.keyboard.up('Shift');
  // A non-ASCII letter on a layout that has it on a key of its own (the
  // 2 of a French keyboard types é), through Chromium's own protocol.
  const chromium = name === 'chromium';
  if (chromium) {
    const cdp = await page.createCDPSession();
    for (const type of ['keyDown', 'keyUp']) {
      await cdp.send('Input.dispatchKeyEvent', { type, code: 'Digit2', key: 'é', text: type === 'keyDown' ? 'é' : undefined, windowsVirtualKeyCode: 50 });
    }
  }
  await press(page, 'Space');
  // The touch screen's Esc, as a finger presses it.
  await page.evaluate(() => document.querySelector('#touch-keys [data-code="Escape"]')
    .dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true })));
  await pause(300);
  const keys = await page.evaluate(() => window.orreryRecord.keys);
  const extended = (code, scan, shift = 0) => ({ chars: [0, code], scanCode: scan, shiftState: shift });
  assert.deepEqual(keys, [
    extended(72, 72), extended(80, 80), extended(75, 75), extended(77, 77), extended(82, 82),
    { chars: [8], scanCode: 14, shiftState: 0 }, { chars: [9], scanCode: 15, shiftState: 0 },
    { chars: [65], scanCode: 30, shiftState: 1 }, extended(91, 66, 1),
    ...(chromium ? [{ chars: [130], scanCode: 3, shiftState: 0 }] : []),
    { chars: [32], scanCode: 57, shiftState: 0 }, { chars: [27], scanCode: 1, shiftState: 0 },
  ]);
  const prevented = await page.evaluate(() => window.prevented);
  for (const [code, done] of prevented) {
    if (!code.startsWith('Shift')) assert.ok(done, `${code} reached the browser`);
  }
  // Esc went to carols' trap: the program leaves for the menu, whose mark
  // is on CAROLS.
  await waitForPicture(page, menuPictures('carols'), 'the menu after carols');
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('the screen saved as a picture is the canvas, 640 x 400', async () => {
  const page = await openPage(browser, site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  const saved = await page.evaluate(() => new Promise((resolve) => {
    // The control's download, caught before it leaves the page.
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = async function caught() {
      HTMLAnchorElement.prototype.click = click;
      const bytes = new Uint8Array(await (await fetch(this.href)).arrayBuffer());
      const image = await createImageBitmap(new Blob([bytes]));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const shown = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 400).data;
      const same = context.getImageData(0, 0, image.width, image.height).data.every((value, i) => value === shown[i]);
      resolve({ name: this.download, png: bytes[1] === 0x50 && bytes[2] === 0x4e, width: image.width,
        height: image.height, same });
    };
    document.getElementById('picture').click();
  }));
  assert.match(saved.name, /^gomenu-\d{8}-\d{6}\.png$/);
  assert.deepEqual({ ...saved, name: undefined }, { name: undefined, png: true, width: 640, height: 400, same: true });
  await page.browserContext().close();
});

inBoth('a whole round of the disk in one page, and a printout that outlasts a reload', async (browser, name) => {
  const page = await openPage(browser, site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  // The reader's own quiz, opened from the computer.
  const chooser = await page.$('#open');
  const folder = folderWith(ownQuiz);
  await chooser.uploadFile(`${folder}/UTILITY.DAT`, `${folder}/ONE.QZ`);
  await pause(300);

  await keys(page, ['ArrowDown', 'Enter']);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title');
  assert.equal(await page.evaluate(() => location.hash), '#matcher');
  await keys(page, ['Space', 'Enter', 'Escape']);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], 'Space Enter Esc', { files: ownQuiz }).dump),
    'matcher\'s score');
  await keys(page, ['Space', 300, 'Escape']);
  await waitForPicture(page, menuPictures('matcher'), 'the menu after matcher');

  await keys(page, ['ArrowDown', 'Enter']);
  await waitForPicture(page, picturesOf(scriptRun('carols', [], 'wait:500').dump), 'carols');
  await keys(page, ['Escape']);
  await waitForPicture(page, menuPictures('carols'), 'the menu after carols');

  await keys(page, ['ArrowDown', 'Enter']);
  for (let shown = 1; shown <= 3; shown += 1) {
    const pages = scriptRun('clipview', ['SAMPLE'], 'snap Space snap Space snap');
    await waitForPicture(page, picturesOf(pages.dump, shown), `clipview's page ${shown}`);
    if (shown < 3) await keys(page, ['Space']);
  }
  await keys(page, ['Space']);
  await waitForPicture(page, menuPictures('clipview'), 'the menu after clipview');

  // The browser's Back from a program returns to the menu.
  await keys(page, ['ArrowDown', 'Enter']);
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer\'s title');
  // (Over WebDriver BiDi puppeteer's goBack waits for a load that a change
  // of the fragment never makes.)
  if (name === 'chromium') await page.goBack();
  else await page.evaluate(() => history.back());
  await waitForPicture(page, menuPictures('balancer'), 'the menu after Back');

  await keys(page, ['Enter']);
  await keys(page, balancerToPrintout.typed);
  const printed = scriptRun('balancer', [], balancerToPrintout.script);
  assert.notEqual(printed.printer, '');
  await waitForPicture(page, picturesOf(printed.dump), 'balancer after the printout');
  const shown = async () => page.evaluate(() => (document.getElementById('printout').hidden ? null
    : document.getElementById('printout-text').textContent));
  for (let tries = 0; tries < 50 && (await shown()) !== printed.printer; tries += 1) await pause(100);
  assert.equal(await shown(), printed.printer);

  // A reload starts the program that the address names again.
  await page.reload({ waitUntil: 'load' });
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer after a reload');
  assert.equal(await shown(), printed.printer, 'the printout after a reload');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a printer command is refused with its reason, and balancer keeps the entries', async () => {
  const page = await openPage(browser, `${site.url}?printer=${encodeURIComponent('|lp')}#balancer`);
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer\'s title');
  await keys(page, balancerToPrintout.typed);
  const refused = { env: { ORRERY_PRINTER: '|no-such-command' } };
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], balancerToPrintout.script, refused).dump),
    'balancer after the refused printout');
  const notice = await page.evaluate(() => document.getElementById('notice').textContent);
  assert.match(notice, /a web page cannot run the printer command 'lp'/);
  await keys(page, ['Enter']);
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], `${balancerToPrintout.script} Enter`, refused).dump),
    'balancer\'s menu after the refused printout');
  await page.browserContext().close();
});

test('a run-time failure shows its message on the page, which offers the menu; so does the menu left', async () => {
  const page = await openPage(browser, `${site.url}#matcher`);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title');
  const bad = { 'UTILITY.DAT': 'Quizzes\r\nname, file\r\nxyz\r\n' };
  const folder = folderWith(bad);
  await (await page.$('#open')).uploadFile(`${folder}/UTILITY.DAT`);
  await pause(300);
  await keys(page, ['Enter']);
  const message = 'UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not "xyz"';
  const dialog = async () => page.evaluate(() => (document.getElementById('dialog').hidden ? null
    : document.getElementById('dialog-text').textContent));
  for (let tries = 0; tries < 50 && (await dialog()) === null; tries += 1) await pause(100);
  assert.equal(await dialog(), message);
  await page.click('#dialog-button');
  await waitForPicture(page, menuPictures('matcher'), 'the menu after the failure');
  assert.equal(await dialog(), null);
  // The reader leaves the menu: the page says so and starts it again.
  await keys(page, ['Escape']);
  for (let tries = 0; tries < 50 && (await dialog()) === null; tries += 1) await pause(100);
  assert.equal(await dialog(), 'The menu has ended.');
  await keys(page, ['Enter']);
  await waitForPicture(page, menuPictures('matcher'), 'the menu started again');
  await page.browserContext().close();
});

// carols' tones as script mode logs them: time, frequency and length.
const carolsTones = () => scriptRun('carols', [], 'wait:8000').log.map((line) => line.split(' '))
  .filter((words) => words[1] === 'tone')
  .map(([time, , hz, ms]) => ({ time: Number(time), hz: Number(hz), ms: Number(ms) }));

// The notes as WebAudio got them are the logged tones, from the first on,
// each within 2 ms of its time from the first: the time the audio clock
// sounds it, which is later than the time the page placed it at when the
// clock had passed that time as the note was scheduled.
function assertNotesAsLogged(notes, logged, what = '', atLeast = 6) {
  assert.ok(notes.length >= atLeast, `${what}${notes.length} notes`);
  for (let i = 0; i < notes.length; i += 1) {
    const note = notes[i];
    const want = logged[i];
    const which = `${what}note ${i + 1}: ${JSON.stringify(note)}, logged ${JSON.stringify(want)}`;
    assert.ok(Math.abs(note.soundsAtMs - notes[0].soundsAtMs - want.time) <= 2, which);
    assert.ok(note.soundsAtMs - note.startMs <= 2, which);
    assert.ok(Math.abs(note.durationMs - want.ms) <= 2, which);
    assert.ok(Math.abs(note.frequencyHz - want.hz) < 0.01, which);
  }
}

test('carols\' notes reach WebAudio as script mode logs them, and the audio runs', async () => {
  const logged = carolsTones();
  const page = await openPage(browser, `${site.url}#carols`);
  await pause(6000);
  const notes = await page.evaluate(() => window.orreryRecord.notes);
  assert.equal(await page.evaluate(() => window.orreryRecord.audioState()), 'running');
  assertNotesAsLogged(notes, logged);
  await page.browserContext().close();
});

// carols' Space turns the page's Sound button and the button turns carols:
// one switch, kept across visits; while it is off carols plays no notes.
test('carols\' Space and the page\'s Sound button are one switch, kept across visits', async () => {
  const page = await openPage(browser, `${site.url}#carols`);
  const button = () => page.evaluate(() => document.getElementById('sound').textContent);
  const noteCount = () => page.evaluate(() => window.orreryRecord.notes.length);
  // carols takes Space when the music string under way has sounded.
  const buttonSettles = async (wanted) => {
    for (let tries = 0; tries < 100 && (await button()) !== wanted; tries += 1) await pause(100);
    return button();
  };
  await pause(1500);
  assert.ok(await noteCount() > 0, 'carols plays with the sound on');
  await keys(page, ['Space']);
  assert.equal(await buttonSettles('Sound: off'), 'Sound: off', 'Space in carols');
  const played = await noteCount();
  await pause(2500);
  assert.equal(await noteCount(), played, 'no notes after Space');
  await page.reload({ waitUntil: 'load' });
  await pause(3000);
  assert.equal(await button(), 'Sound: off', 'after a reload');
  assert.equal(await noteCount(), 0, 'carols starts silent after a reload');
  await page.click('#sound');
  assert.equal(await button(), 'Sound: on', 'the button');
  await pause(3500);
  assert.ok(await noteCount() > 0, 'carols plays again after the button');
  await keys(page, ['Space']);
  assert.equal(await buttonSettles('Sound: off'), 'Sound: off', 'Space in carols after the button');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

// A busy machine: the first note's buffer is scheduled well after its place
// on the audio clock was chosen.
test('carols\' first note sounds in time on a slow machine', async () => {
  const logged = carolsTones();
  for (let round = 1; round <= 2; round += 1) {
    const page = await openPage(browser, `${site.url}#carols`);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 8 });
    await pause(2500);
    const notes = await page.evaluate(() => window.orreryRecord.notes);
    assertNotesAsLogged(notes, logged, `round ${round}: `, 3);
    await page.browserContext().close();
  }
});

test('the page\'s audio sleeps while nothing sounds, and the next notes wake it whole', async () => {
  const logged = carolsTones();
  const page = await openPage(browser, site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  const state = async () => page.evaluate(() => window.orreryRecord.audioState());
  const settlesAt = async (wanted) => {
    for (let tries = 0; tries < 50 && (await state()) !== wanted; tries += 1) await pause(100);
    return state();
  };
  assert.equal(await settlesAt('suspended'), 'suspended', 'the menu waits with the audio asleep');
  const noteCount = async () => page.evaluate(() => window.orreryRecord.notes.length);
  let before = await noteCount();
  const wakes = []; // how long each note placed while the audio slept waited for it
  await keys(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  for (const round of ['first', 'second']) {
    await pause(6000);
    assert.equal(await state(), 'running', `carols, ${round} time`);
    const notes = (await page.evaluate(() => window.orreryRecord.notes)).slice(before);
    assertNotesAsLogged(notes, logged, `carols, ${round} time: `);
    const woken = notes.filter((note) => note.wokeAfterMs !== undefined);
    assert.ok(woken.length > 0, `carols, ${round} time: a note waited for the audio to wake`);
    wakes.push(...woken.map((note) => note.wokeAfterMs));
    await keys(page, ['Escape']);
    await waitForPicture(page, menuPictures('carols'), 'the menu after carols');
    assert.equal(await settlesAt('suspended'), 'suspended', `the menu after carols, ${round} time`);
    before = await noteCount();
    await keys(page, ['Enter']);
  }
  // The first note after a sleep waits for the clock to run again, and the
  // page records how long; how long that is on a machine is a figure for a
  // benchmark, not a test: here each wait is one that ended.
  assert.ok(wakes.every((ms) => Number.isFinite(ms) && ms >= 0), `wakes after ${wakes.join(', ')} ms`);
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a page waiting for a key uses almost nothing', async () => {
  const page = await openPage(browser, site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await taskSeconds();
  await pause(10000);
  const share = (await taskSeconds() - before) / 10;
  assert.ok(share < 0.01, `task time ${(share * 100).toFixed(3)} % of the time waiting for a key`);
  await page.browserContext().close();
});

// What the note under the screen says of the sound: nothing once the page
// sounds or the reader turned it off; before the browser lets it, that the
// first key starts it; after a key that did not, that the browser keeps the
// page silent (Firefox with no sound device here never lets it start).
inBoth('the sound note says what the browser lets the page do', async (chosen, name) => {
  const page = await openPage(chosen, site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  const note = () => page.evaluate(() => {
    const element = document.getElementById('sound-note');
    return element.hidden ? null : element.textContent;
  });
  const allowed = name === 'chromium';
  assert.equal(await note(), allowed ? null : 'Sound starts with your first key or click.');
  await keys(page, ['ArrowDown']);
  await pause(1500);
  assert.equal(await note(), allowed ? null : 'This browser has not let the page sound.');
  await page.click('#sound');
  assert.equal(await page.evaluate(() => document.getElementById('sound').textContent), 'Sound: off');
  assert.equal(await note(), null, 'the reader turned the sound off');
  await page.browserContext().close();
});
