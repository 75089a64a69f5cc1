// The screen's place on the page in headless Chromium: whole device pixels
// per pixel at every size and ratio, refitted when a printout's panel comes,
// the page's full screen, a phone's fitted picture, and the page in another
// site's frame.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchBrowser, menuPictures, openPage, pause, picturesOf, scriptRun, serveSite, setting, waitForPicture } from './support.mjs';

let site;
let browser;
before(async () => {
  // Another site's page that puts the disk in a frame.
  const frame = '<iframe src="/?embed#carols" width="700" height="460" style="border:0" allow="fullscreen"></iframe>';
  site = await serveSite(setting('ORRERY_WEB_SITE'), { pages: { '/host.html': frame } });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  site?.close();
});

// The canvas and the stage as the page lays them out, in CSS pixels.
const placeOf = (page) => page.evaluate(() => {
  const box = (id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  return { screen: box('screen'), stage: box('stage'), ratio: devicePixelRatio, viewport: [innerWidth, innerHeight] };
});

// Device pixels per pixel of the screen; fails unless the canvas is whole
// device pixels wide and high, at a whole device pixel, inside the stage.
function wholeScale(place, what) {
  const { screen, stage, ratio } = place;
  // Layout places things at 1/64 CSS pixel.
  const near = (value) => Math.abs(value - Math.round(value)) < ratio / 64 + 0.001;
  const scale = (screen.width * ratio) / 640;
  assert.ok(near(scale) && Math.round(scale) >= 1, `${what}: ${scale.toFixed(3)} device pixels per pixel`);
  assert.ok(Math.abs((screen.height * ratio) / 400 - scale) < 0.01, `${what}: height ${screen.height}`);
  assert.ok(near(screen.left * ratio) && near(screen.top * ratio), `${what}: at ${screen.left},${screen.top}`);
  assert.ok(screen.top >= stage.top - 0.01 && screen.bottom <= stage.bottom + 0.01 && screen.left >= stage.left - 0.01 &&
    screen.right <= stage.right + 0.01, `${what}: the screen ${JSON.stringify(screen)} is cut off by the stage ${JSON.stringify(stage)}`);
  return Math.round(scale);
}


test('the screen takes whole device pixels at every size and ratio; a dense small screen has it fitted', async () => {
  const sizes = [
    { width: 1920, height: 1080, deviceScaleFactor: 1, scale: 2 },
    // A screen of 1920 x 1080 at 125 % and 150 %: sizes in CSS pixels.
    { width: 1536, height: 864, deviceScaleFactor: 1.25, scale: 2 },
    { width: 1280, height: 720, deviceScaleFactor: 1.5, scale: 2 },
    { width: 1280, height: 800, deviceScaleFactor: 1, scale: 1 },
    { width: 1280, height: 800, deviceScaleFactor: 2, scale: 3 },
    { width: 700, height: 500, deviceScaleFactor: 1.25, scale: 1 },
  ];
  const expected = menuPictures();
  for (const { scale, ...viewport } of sizes) {
    const what = `${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor}`;
    const page = await openPage(browser, site.url, { viewport });
    await waitForPicture(page, expected, what);
    assert.equal(wholeScale(await placeOf(page), what), scale, what);
    await page.browserContext().close();
  }
  // A phone: the picture fills the width, without whole steps.
  const phone = await openPage(browser, site.url,
    { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
  await waitForPicture(phone, expected, 'the phone');
  const { screen, stage } = await placeOf(phone);
  assert.ok(Math.abs(screen.width - stage.width) < 0.5 && screen.left >= 0, `the phone: ${JSON.stringify(screen)}`);
  await phone.browserContext().close();
});

test('the makers\' panel keeps the screen whole on a desktop and the width on a phone; the panel scrolls instead', async () => {
  const cases = [
    { what: 'a desktop', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
    { what: 'a phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  ];
  for (const { what, viewport } of cases) {
    const page = await openPage(browser, site.url, { viewport });
    await waitForPicture(page, menuPictures(), what);
    await page.click('#make-button');
    await page.waitForFunction(() => document.getElementById('make') && !document.getElementById('make').hidden);
    await pause(300);
    const place = await placeOf(page);
    if (viewport.isMobile) {
      assert.ok(Math.abs(place.screen.width - place.stage.width) < 0.5, `${what}: ${JSON.stringify(place.screen)}`);
    } else {
      assert.equal(wholeScale(place, `${what} with the makers' panel`), 1);
    }
    await page.browserContext().close();
  }
});

test('a printout\'s panel refits the screen, now and at the next visit', async () => {
  const page = await openPage(browser, site.url, { viewport: { width: 1920, height: 1080 } });
  await waitForPicture(page, menuPictures(), 'the menu');
  assert.equal(wholeScale(await placeOf(page), 'before the printout'), 2);
  // A long printout, as a program leaves it; the panel comes with it.
  await page.evaluate(() => {
    Module.FS.writeFile('/home/reader/lpt1.txt', Array.from({ length: 200 }, (_, i) => `line ${i + 1}`).join('\n'));
    Module.orrery.keepFiles();
  });
  for (let tries = 0; tries < 50 && await page.$eval('#printout', (panel) => panel.hidden); tries += 1) await pause(100);
  await pause(200);
  wholeScale(await placeOf(page), 'with the printout shown');
  // The sound note going moves nothing.
  const controls = async () => page.$eval('#controls', (bar) => bar.getBoundingClientRect().top);
  const top = await controls();
  await page.evaluate(() => { document.getElementById('sound-note').hidden = !document.getElementById('sound-note').hidden; });
  await pause(100);
  assert.equal(await controls(), top, 'the controls moved with the sound note');
  await page.reload({ waitUntil: 'load' });
  await waitForPicture(page, menuPictures(), 'the menu again');
  for (let tries = 0; tries < 50 && await page.$eval('#printout', (panel) => panel.hidden); tries += 1) await pause(100);
  await pause(200);
  wholeScale(await placeOf(page), 'the next visit, with the printout kept');
  await page.browserContext().close();
});

test('the page\'s full screen shows the screen alone at the largest whole scale', async () => {
  const page = await openPage(browser, site.url, { viewport: { width: 1280, height: 800 } });
  await waitForPicture(page, menuPictures(), 'the menu');
  assert.equal(wholeScale(await placeOf(page), 'in the page'), 1);
  await page.click('#fullscreen');
  for (let tries = 0; tries < 30 && !await page.evaluate(() => document.fullscreenElement !== null); tries += 1) await pause(100);
  await pause(200);
  assert.equal(wholeScale(await placeOf(page), 'full screen'), 2);
  assert.deepEqual(await page.$$eval('#controls, #printout, #credits', (parts) => parts.map((part) => part.offsetParent)),
    [null, null, null], 'the controls are out of the way');
  // Keys still go to the program.
  await page.keyboard.press('ArrowDown');
  await pause(300);
  assert.deepEqual((await page.evaluate(() => window.orreryRecord.keys)).at(-1), { chars: [0, 80], scanCode: 80, shiftState: 0 });
  await page.evaluate(() => document.exitFullscreen());
  await pause(300);
  assert.equal(wholeScale(await placeOf(page), 'back in the page'), 1);
  await page.browserContext().close();
});

test('the page in another site\'s frame shows the screen, the sound and full screen alone', async () => {
  const expected = picturesOf(scriptRun('carols', [], 'wait:500').dump);
  const host = await openPage(browser, `${site.url}host.html`, { viewport: { width: 800, height: 600 } });
  const frame = await (await host.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => window.orreryReady === true);
  await waitForPicture(frame, expected, 'carols in a frame');
  const shown = await frame.evaluate(() => [...document.querySelectorAll('#controls > *, #printout, #credits')]
    .filter((part) => part.offsetParent !== null && getComputedStyle(part).visibility !== 'hidden').map((part) => part.id));
  assert.deepEqual(shown, ['sound', 'fullscreen']);
  const place = await placeOf(frame);
  assert.equal(wholeScale(place, 'in the frame'), 1);
  assert.ok(place.stage.height > 400, `the stage takes the frame: ${JSON.stringify(place.stage)}`);
  await host.browserContext().close();
});
