// bench/web's measures in the browser: navigation to the menu's first frame,
// task time while waiting for a key and while carols plays, the task time
// of keys with a large folder kept, and the whole browser's CPU and wake-ups
// while the menu waits, beside a bare canvas page without an AudioContext,
// with a suspended one and with a running one.
import { readdirSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openPage, pause, serveSite } from '../web/tests/support.mjs';

const [site, seconds, loads, rounds] = [process.argv[2], Number(process.argv[3]), Number(process.argv[4]),
  Number(process.argv[5] || 5)];
// The floor of the first frame: a page served the same way that paints a
// canvas of the screen's size from its own script.
const barePage = `<!doctype html><canvas width=640 height=400></canvas><script>
  document.querySelector('canvas').getContext('2d').fillRect(0, 0, 640, 400);
  const shownMs = performance.now();
  window.orreryRecord = { firstFrameMs: () => shownMs };
</script>`;
const server = await serveSite(site, { pages: { '/bare.html': barePage } });
const browser = await launchBrowser();

async function firstFrame(page) {
  let first = null;
  while ((first = await page.evaluate(() => window.orreryRecord.firstFrameMs())) === null) await pause(10);
  return first;
}
const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
function report(what, times, floor) {
  times.sort((a, b) => a - b);
  const against = floor ? `, ${(median(times) / median(floor)).toFixed(2)}x the bare page's` : '';
  console.log(`navigation to the ${what}: median ${median(times).toFixed(0)} ms, ` +
    `fastest ${times[0].toFixed(0)} ms, slowest ${times[times.length - 1].toFixed(0)} ms (${times.length} loads)${against}`);
}
// The site's files the page fetched before its first frame, each as
// gzip -9 would send it.
async function fetchedBefore(page, frameMs) {
  const names = await page.evaluate((before) => performance.getEntriesByType('resource')
    .filter((entry) => entry.startTime < before).map((entry) => new URL(entry.name).pathname.slice(1)), frameMs);
  let bytes = 0;
  for (const name of new Set(['index.html', ...names])) {
    try {
      bytes += gzipSync(readFileSync(`${site}/${name}`), { level: 9 }).length;
    } catch {
      // not a file of the site
    }
  }
  return bytes;
}
// A first visit (a browser context of its own, nothing cached), then the
// same page loaded again, as a reader coming back finds it; the bare page
// alternately, so that both meet the same load of the machine.
async function visit(address, into) {
  const page = await openPage(browser, server.url + address);
  const frameMs = await firstFrame(page);
  into.first.push(frameMs);
  into.fetched = await fetchedBefore(page, frameMs);
  await pause(500);
  await page.goto(server.url + address, { waitUntil: 'load' });
  into.again.push(await firstFrame(page));
  await page.browserContext().close();
}
const bareVisits = { first: [], again: [], fetched: 0 };
const menuVisits = { first: [], again: [], fetched: 0 };
for (let n = 0; n < loads; n += 1) {
  await visit('bare.html', bareVisits);
  await visit('', menuVisits);
}
report('bare page\'s frame, first visit', bareVisits.first);
report('bare page\'s frame, visit again', bareVisits.again);
report('menu\'s first frame, first visit', menuVisits.first, bareVisits.first);
report('menu\'s first frame, visit again', menuVisits.again, bareVisits.again);
console.log(`the site's files fetched before the menu's first frame: ${menuVisits.fetched} bytes gzip-compressed`);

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

// Every process of the browser (its renderers, GPU and audio services):
// CPU ticks and context switches summed over all their threads.
function browserTotals() {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // gone meanwhile
    }
  }
  const family = new Set([browser.process().pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!family.has(pid) && family.has(parent)) {
        family.add(pid);
        grew = true;
      }
    }
  }
  let ticks = 0;
  let switches = 0;
  for (const pid of family) {
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        ticks += Number(fields[11]) + Number(fields[12]);
        const status = readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
        for (const match of status.matchAll(/ctxt_switches:\s+(\d+)/g)) switches += Number(match[1]);
      }
    } catch {
      // a thread that ended between the reads
    }
  }
  return { ticks, switches };
}
const bareCanvas = (audio) => `<canvas width=640 height=400></canvas><script>
  document.querySelector('canvas').getContext('2d').fillRect(0, 0, 640, 400);
  ${audio ? `const audio = new AudioContext(); audio.resume().then(() => audio.${audio}());` : ''}
</script>`;
// Each after the audio of the one before has had time to wind down: the
// browser's audio service runs on for a few seconds after a context stops.
// One round of one page: its share of a core and its wake-ups a second.
async function browserShare(open) {
  const page = await open();
  await pause(6000);
  const audio = await page.evaluate(() => window.orreryRecord?.audioState() ?? '');
  const before = browserTotals();
  await pause(seconds * 1000);
  const after = browserTotals();
  await page.browserContext().close();
  return { cpu: (after.ticks - before.ticks) / 100 / seconds, wakes: (after.switches - before.switches) / seconds, audio };
}
const bareWith = (audio) => async () => {
  const page = await openPage(browser, 'about:blank');
  await page.setContent(bareCanvas(audio));
  return page;
};
// The pages in turn, round after round, so that what else the machine does
// falls on all of them alike.
const shares = [
  { what: 'with a bare canvas page', open: bareWith('') },
  { what: 'while the menu waits for a key', open: () => openPage(browser, server.url) },
  { what: 'with a bare canvas page and a suspended AudioContext', open: bareWith('suspend') },
  { what: 'with a bare canvas page and a running AudioContext', open: bareWith('resume') },
].map((share) => ({ ...share, rounds: [] }));
for (let round = 0; round < rounds; round += 1) {
  for (const share of shares) share.rounds.push(await browserShare(share.open));
}
const spread = (values, format) => {
  const sorted = [...values].sort((x, y) => x - y);
  return `${format(sorted[0])} / ${format(median(sorted))} / ${format(sorted[sorted.length - 1])}`;
};
for (const { what, rounds: taken } of shares) {
  const audio = taken[0].audio ? ` (its audio ${taken[0].audio})` : '';
  console.log(`the whole browser ${what}${audio}, min / median / max of ${taken.length} rounds: ` +
    `${spread(taken.map((one) => one.cpu * 100), (x) => x.toFixed(2))} % of one core, ` +
    `${spread(taken.map((one) => one.wakes), (x) => x.toFixed(0))} wake-ups a second`);
}
const medianCpu = (share) => median(share.rounds.map((one) => one.cpu));
console.log('the whole browser while the menu waits against the bare page (medians): ' +
  `${(medianCpu(shares[1]) / Math.max(medianCpu(shares[0]), 0.0001)).toFixed(2)}x`);
// Last, for the audio that carols starts outlives its page for a while.
await taskShare('', 'while the menu waits for a key');
await taskShare('#carols', 'while carols plays');

// Twenty keys in the menu (each one a wait that keeps what changed in the
// folder), with the folder empty and with 3,000 small files kept.
async function keysCost(files) {
  const page = await openPage(browser, server.url);
  await firstFrame(page);
  // The menu's first frame comes before the kept files are read; the page
  // keeps nothing until they are, so the files are kept a moment later.
  await page.evaluate((count) => {
    for (let i = 0; i < count; i += 1) Module.FS.writeFile(`/home/reader/F${i}.QZ`, 'x'.repeat(200));
  }, files);
  await pause(1000);
  await page.evaluate(() => Module.orrery.keepFiles());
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
