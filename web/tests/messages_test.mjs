// The page's words at their own time, once: a program's closing words when
// it ends, a refusal when the address asks for it, a failure in its dialog
// only; and the menu's mark on the program left, however that program was
// started in the open page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  balancerToPrintout, folderWith, keys, menuPictures, openPage, pause, picturesOf, scriptRun, siteAndBrowser, until, waitForPicture,
} from './support.mjs';

const shared = siteAndBrowser();


// Every text the page's notice shows from now on, in order, kept in the
// page as window.notices.
async function recordNotices(page) {
  await page.evaluate(() => {
    window.notices = [];
    const notice = document.getElementById('notice');
    new MutationObserver(() => {
      if (!notice.hidden && notice.textContent !== '') window.notices.push(notice.textContent);
    }).observe(notice, { childList: true, characterData: true, subtree: true, attributes: true });
  });
}
const notices = (page) => page.evaluate(() => window.notices);
const dialog = (page) => page.evaluate(() => (document.getElementById('dialog').hidden ? null
  : document.getElementById('dialog-text').textContent));
// balancer's example of a balanced account, printed, and left for the menu.
const balancerPrintsAndLeaves = [...balancerToPrintout.typed, 500, 'Enter', 1000, '"6"', 300, 'Enter'];

test('a program\'s closing words show when it ends, once', async () => {
  const page = await openPage(shared.browser, `${shared.site.url}#balancer`);
  await waitForPicture(page, picturesOf(scriptRun('balancer', [], '').dump), 'balancer\'s title');
  await recordNotices(page);
  await keys(page, balancerPrintsAndLeaves);
  await waitForPicture(page, menuPictures('balancer'), 'the menu after balancer');
  const printed = (text) => /the printout was appended to .*lpt1\.txt/.test(text);
  await until('balancer\'s word on its printout', async () => (await notices(page)).some(printed), 5000);
  // The reader leaves the menu: the run ends, and the word is not said again.
  await keys(page, ['Escape']);
  await until('the menu\'s end', async () => (await dialog(page)) === 'The menu has ended.', 5000);
  await pause(500);
  assert.equal((await notices(page)).filter(printed).length, 1, JSON.stringify(await notices(page)));
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a program the address starts with words it refuses says so at once', async () => {
  const page = await openPage(shared.browser, shared.site.url);
  await waitForPicture(page, menuPictures(), 'the menu');
  await recordNotices(page);
  await page.evaluate(() => { location.hash = '#matcher/extra'; });
  const refusal = 'matcher: this program takes no arguments, not \'extra\' (try --help)';
  await until('matcher\'s refusal', async () => (await notices(page)).includes(refusal), 5000);
  assert.equal((await notices(page)).filter((text) => text === refusal).length, 1);
  assert.deepEqual(page.errors, []);
  await page.browserContext().close();
});

test('a failure shows in its dialog and on the screen, not again beside it', async () => {
  const page = await openPage(shared.browser, `${shared.site.url}#matcher`);
  await waitForPicture(page, picturesOf(scriptRun('matcher', [], '').dump), 'matcher\'s title');
  const folder = folderWith({ 'UTILITY.DAT': 'Quizzes\r\nname, file\r\nxyz\r\n' });
  await (await page.$('#open')).uploadFile(`${folder}/UTILITY.DAT`);
  await pause(300);
  await recordNotices(page);
  await keys(page, ['Enter']);
  const message = 'UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not "xyz"';
  await until('the failure\'s dialog', async () => (await dialog(page)) === message, 5000);
  await page.click('#dialog-button');
  await waitForPicture(page, menuPictures('matcher'), 'the menu after the failure');
  await pause(500);
  assert.deepEqual((await notices(page)).filter((text) => text.includes(message)), []);
  await page.browserContext().close();
});

test('back in the menu, the mark is on the program that an address or a link started', async () => {
  const cases = [
    { address: '#carols', program: 'carols', shown: () => picturesOf(scriptRun('carols', [], 'wait:500').dump),
      leave: ['Escape'] },
    { address: '#clipview/sample', program: 'clipview',
      shown: () => picturesOf(scriptRun('clipview', ['SAMPLE'], '').dump), leave: ['Escape'] },
  ];
  for (const c of cases) {
    const page = await openPage(shared.browser, shared.site.url);
    await waitForPicture(page, menuPictures(), 'the menu');
    await page.evaluate((address) => { location.hash = address; }, c.address);
    await waitForPicture(page, c.shown(), c.program);
    await keys(page, c.leave);
    await waitForPicture(page, menuPictures(c.program), `the menu after ${c.program}`);
    assert.deepEqual(page.errors, [], c.program);
    await page.browserContext().close();
  }
});
