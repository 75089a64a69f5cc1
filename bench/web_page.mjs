// bench/web's measures in the browser: navigation to the menu's first frame,
// task time while waiting for a key and while carols plays, and the task
// time of keys with a large folder kept.
import { launchBrowser, openPage, pause, serveSite } from '../web/tests/support.mjs';

const [site, seconds, loads] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4])];
const server = await serveSite(site);
const browser = await launchBrowser();

async function firstFrame(page) {
  let first = null;
  while ((first = await page.evaluate(() => window.orreryRecord.firstFrameMs())) === null) await pause(10);
  return first;
}
function report(what, times) {
  times.sort((a, b) => a - b);
  console.log(`navigation to the menu's first frame, ${what}: median ${times[Math.floor(times.length / 2)].toFixed(0)} ms, ` +
    `fastest ${times[0].toFixed(0)} ms, slowest ${times[times.length - 1].toFixed(0)} ms (${times.length} loads)`);
}
// A first visit (a browser context of its own, nothing cached), then the
// same page loaded again, as a reader coming back finds it.
const firstVisits = [];
const returns = [];
for (let n = 0; n < loads; n += 1) {
  const page = await openPage(browser, server.url);
  firstVisits.push(await firstFrame(page));
  await pause(500);
  await page.goto(server.url, { waitUntil: 'load' });
  returns.push(await firstFrame(page));
  await page.browserContext().close();
}
report('first visit', firstVisits);
report('visit again', returns);

async function taskShare(address, what) {
  const page = await openPage(browser, server.url + address);
  await pause(1500);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  await pause(seconds * 1000);
  const share = ((await task()) - before) / seconds;
  console.log(`task time ${what}: ${(share * 1000).toFixed(2)} ms a second (${(share * 100).toFixed(3)} %)`);
  await page.browserContext().close();
}
await taskShare('', 'while the menu waits for a key');
await taskShare('#carols', 'while carols plays');

// Twenty keys in the menu (each one a wait that keeps what changed in the
// folder), with the folder empty and with 3,000 small files kept.
async function keysCost(files) {
  const page = await openPage(browser, server.url);
  await firstFrame(page);
  await page.evaluate((count) => {
    for (let i = 0; i < count; i += 1) Module.FS.writeFile(`/home/reader/F${i}.QZ`, 'x'.repeat(200));
    Module.orrery.keepFiles();
  }, files);
  await pause(3000);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  for (let i = 0; i < 20; i += 1) {
    await page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    await pause(100);
  }
  await pause(500);
  console.log(`task time of 20 keys in the menu with ${files} files kept: ${(((await task()) - before) * 1000).toFixed(0)} ms`);
  await page.browserContext().close();
}
await keysCost(0);
await keysCost(3000);
await browser.close();
server.close();
