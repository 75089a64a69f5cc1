// Whose keys they are, in headless Chromium: the program's whenever the
// screen has focus, after the file chooser and after any control; a focused
// control's own Enter, Space, Tab and Esc; Ctrl-C and the key row's Menu
// back to the menu; and a phone's keyboard through the Keyboard control,
// with which balancer and matcher are played on a 390 x 844 touch screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  balancerToPrintout, folderWith, keys, menuPictures, openPage, pause, picturesOf, scriptRun, siteAndBrowser, waitForPicture,
} from './support.mjs';

const shared = siteAndBrowser();

const delivered = (page) => page.evaluate(() => window.orreryRecord.keys);
const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);
const space = { chars: [32], scanCode: 57, shiftState: 0 };

test('keys go to the program after a control is used; a focused control keeps Enter, Space and Tab', async () => {
  const folder = folderWith({ 'ONE.QZ': 'COUNTRY\r\nCAPITAL\r\n1\r\nFrance\r\nParis\r\n' });
  const cases = [
    {
      what: 'a file chosen', control: 'open',
      use: async (page) => {
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
        await chooser.accept([`${folder}/ONE.QZ`]);
      },
      then: ['Space'], keys: [space], focus: 'screen',
    },
    {
      what: 'the file chooser cancelled', control: 'open',
      use: async (page) => {
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
        await chooser.cancel();
      },
      then: ['Space'], keys: [space], focus: 'screen',
    },
    { what: 'Sound clicked', use: (page) => page.click('#sound'), then: ['Space'], keys: [space], focus: 'screen', sound: 'Sound: off' },
    { what: 'Enter on a focused Sound', use: (page) => page.focus('#sound'), then: ['Enter'], keys: [], focus: 'screen', sound: 'Sound: off' },
    { what: 'Space on a focused Sound', use: (page) => page.focus('#sound'), then: ['Space'], keys: [], focus: 'screen', sound: 'Sound: off' },
    { what: 'Tab on a focused control', use: (page) => page.focus('#sound'), then: ['Tab'], keys: [], focus: 'fullscreen' },
    { what: 'Shift+Tab on a focused control', use: (page) => page.focus('#picture'), then: ['Shift+Tab'], keys: [], focus: 'fullscreen' },
    { what: 'Esc on a focused control', use: (page) => page.focus('#picture'), then: ['Escape'], keys: [], focus: 'screen' },
    { what: 'a letter on a focused control', use: (page) => page.focus('#picture'), then: ['KeyQ'], focus: 'screen',
      keys: [{ chars: [113], scanCode: 16, shiftState: 0 }] },
  ];
  const menu = menuPictures('balancer');
  for (const c of cases) {
    const page = await openPage(shared.browser, shared.site.url);
    await waitForPicture(page, menu, c.what);
    assert.equal(await focused(page), 'screen', `${c.what}: the screen has the focus from the start`);
    await c.use(page);
    await pause(200);
    const before = (await delivered(page)).length;
    for (const key of c.then) {
      if (key === 'Shift+Tab') {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
      } else {
        await page.keyboard.press(key);
      }
    }
    await pause(300);
    assert.deepEqual((await delivered(page)).slice(before), c.keys, `${c.what}: the keys the program got`);
    assert.equal(await focused(page), c.focus, `${c.what}: the focus`);
    if (c.sound) assert.equal(await page.$eval('#sound', (button) => button.textContent), c.sound, c.what);
    if (c.control === 'open') {
      // Space did not open the chooser again.
      await assert.rejects(page.waitForFileChooser({ timeout: 300 }), /Timeout|timeout/, `${c.what}: the chooser opened again`);
    }
    // Enter on the menu's screen starts nothing it was not meant to.
    await waitForPicture(page, menu, `${c.what}: the menu still`);
    await page.browserContext().close();
  }
});

test('Ctrl-C and the key row\'s Menu end the program and return to the menu', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await waitForPicture(page, menuPictures('balancer'), 'the menu');
  await keys(page, ['Enter']);
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer\'s title');
  await keys(page, ['Enter', 500, '"3/31"']);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await waitForPicture(page, menuPictures('balancer'), 'the menu after Ctrl-C');
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.ok(!(await delivered(page)).some((key) => key.chars[0] === 3), 'Ctrl-C reached the program');

  await keys(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await waitForPicture(page, picturesOf(scriptRun('carols', [], 'wait:500').dump), 'carols');
  await page.$eval('#to-menu', (button) => button.click());
  await waitForPicture(page, menuPictures('carols'), 'the menu after the key row\'s Menu');
  assert.equal(await page.evaluate(() => location.hash), '');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

// A touch screen's page: keys as a finger gives them, from the key row and
// the phone's own keyboard.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
async function tapKey(page, code) {
  await page.tap(`#touch-keys [data-code="${code}"]`);
}
// Plays keys of the balancer's list on the phone: text through the phone's
// keyboard, Enter and Space from the key row.
async function phoneKeys(page, script) {
  for (const token of script) {
    if (typeof token === 'number') await pause(token);
    else if (token.startsWith('"')) await page.keyboard.sendCharacter(token.slice(1, -1));
    else await tapKey(page, token === 'Space' ? 'Space' : token);
  }
}

test('on a 390 x 844 touch screen the key row fits a thumb and the phone\'s keyboard types', async () => {
  const page = await openPage(shared.browser, shared.site.url, { viewport: phone });
  await waitForPicture(page, menuPictures('balancer'), 'the menu on the phone');
  const heights = await page.$$eval('#touch-keys button', (buttons) => buttons.map((b) => [b.textContent, b.getBoundingClientRect().height]));
  for (const [name, height] of heights) assert.ok(height >= 44, `${name}: ${height} px high`);
  assert.ok(heights.some(([name]) => name === 'Keyboard') && heights.some(([name]) => name === 'Esc'));
  await page.tap('#keyboard');
  assert.equal(await focused(page), 'keyboard-field', 'the Keyboard control focuses the field for the phone\'s keyboard');
  const before = (await delivered(page)).length;
  await page.keyboard.sendCharacter('7/.');
  // A phone's key events: no code, or key "Unidentified" before its text.
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Unidentified', code: '', windowsVirtualKeyCode: 229 });
  await cdp.send('Input.insertText', { text: 'A' });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', code: '', windowsVirtualKeyCode: 229 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Backspace', code: '', windowsVirtualKeyCode: 8 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace', code: '', windowsVirtualKeyCode: 8 });
  // A composed character.
  await cdp.send('Input.imeSetComposition', { text: 'e', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: '\u00e9' });
  await pause(300);
  assert.deepEqual((await delivered(page)).slice(before), [
    { chars: [55], scanCode: 8, shiftState: 0 }, { chars: [47], scanCode: 53, shiftState: 0 },
    { chars: [46], scanCode: 52, shiftState: 0 }, { chars: [65], scanCode: 30, shiftState: 1 },
    { chars: [8], scanCode: 14, shiftState: 0 }, { chars: [130], scanCode: 0, shiftState: 0 },
  ]);
  assert.equal(await page.$eval('#keyboard-field', (field) => field.value), '', 'the field keeps nothing');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('balancer\'s whole round and a matcher round on a 390 x 844 touch screen', async () => {
  const page = await openPage(shared.browser, `${shared.site.url}#balancer`, { viewport: phone });
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer\'s title on the phone');
  await page.tap('#keyboard');
  await phoneKeys(page, balancerToPrintout.typed);
  // The key row's keys leave the phone's keyboard up.
  assert.equal(await focused(page), 'keyboard-field');
  const printed = scriptRun('balancer', [], balancerToPrintout.script);
  await waitForPicture(page, picturesOf(printed.dump), 'balancer after the printout, on the phone');

  const quiz = {
    'UTILITY.DAT': 'Quizzes made by the test\r\nname, file\r\n1\r\nOne,ONE.QZ\r\n0\r\n',
    'ONE.QZ': 'COUNTRY\r\nCAPITAL\r\n1\r\nFrance\r\nParis\r\n',
  };
  const folder = folderWith(quiz);
  await (await page.$('#open')).uploadFile(`${folder}/UTILITY.DAT`, `${folder}/ONE.QZ`);
  await page.$eval('#to-menu', (button) => button.click());
  await waitForPicture(page, menuPictures('balancer'), 'the menu on the phone');
  await phoneKeys(page, ['ArrowDown', 'Enter']);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title on the phone');
  await phoneKeys(page, ['Space', 'Enter', 'Escape']);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], 'Space Enter Esc', { files: quiz }).dump),
    'matcher\'s score on the phone');
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});
