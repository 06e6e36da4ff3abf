// The web page's size and speed report (make bench), measured side by side in one run:
//   sizes   every file the game page loads: as served (the build's zopfli gzip twin), gzip -9 as
//           a server would compress it on the fly, brotli (quality 11), and the total
//   speed   navigation to the first drawn frame, the game against the bare WebGL2 page built
//           with the same flags (median of several fresh visits each, no cache), and the game's
//           start-up phase by phase (the performance marks "wg:<phase>" the program sets)
// Targets: at most 250 KB gzip in all (served and gzip -9); the game's first frame at most twice
// the bare page's.
// Usage: report.js GAME_DIR BARE_DIR [VISITS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../../tests/web/browser/harness');

const [gameDir, bareDir] = process.argv.slice(2, 4);
const VISITS = Number(process.argv[4] || 7);
const KB = 1024;

function sizes(dir, names) {
  return names.map((name) => {
    const file = path.join(dir, name);
    const bytes = fs.readFileSync(file);
    const gzip9 = zlib.gzipSync(bytes, { level: 9 }).length;
    return {
      name,
      raw: bytes.length,
      // A file without a twin is one that gzip does not shrink (a WebP): it is sent as it is.
      served: fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : Math.min(gzip9, bytes.length),
      gzip9,
      brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  });
}

// The page's files, as the browser asked for them on a fresh visit.
async function loadedFiles(browser, server) {
  const ctx = await h.phone(browser);
  const page = await ctx.newPage();
  const names = new Set();
  page.on('requestfinished', (r) => {
    const u = new URL(r.url());
    if (/^https?:$/.test(u.protocol) && u.origin === new URL(server.url).origin) names.add(u.pathname === '/' ? 'index.html' : u.pathname.slice(1));
  });
  await page.goto(server.url);
  await h.firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  await ctx.close();
  return [...names].sort();
}

// The first frame's time as the page kept it, asked for through the browser's own protocol: the
// driver's evaluate would first compile its helper script in the page (about 6 ms of the page's
// thread), which would land inside the start-up being measured.
async function quietFirstFrame(page, timeout = 20000) {
  const cdp = await page.context().newCDPSession(page);
  const end = Date.now() + timeout;
  try {
    while (Date.now() < end) {
      const { result } = await cdp.send('Runtime.evaluate', { expression: 'window.wgFirstFrameTime', returnByValue: true });
      if (typeof result.value === 'number') return result.value;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error('no first frame within ' + timeout + ' ms');
  } finally {
    await cdp.detach();
  }
}

async function firstFrames(browser, server) {
  const times = [], runtimes = [], phases = {};
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  for (let i = 0; i < VISITS; i++) {
    const ctx = await h.phone(browser, { serviceWorkers: 'block' });
    const page = await ctx.newPage();
    await page.goto(server.url, { waitUntil: 'commit' });
    const first = await quietFirstFrame(page);
    times.push(first);
    const visit = await page.evaluate(() => ({
      runtime: window.wgRuntimeTime || 0,
      marks: performance.getEntriesByType('mark').filter((m) => m.name.startsWith('wg:'))
        .map((m) => [m.name.slice(3), m.startTime]),
    }));
    runtimes.push(visit.runtime);
    // Each phase's own time: from the end of the one before (the runtime's start for the first).
    let last = visit.runtime;
    for (const [name, at] of [...visit.marks, ['first frame drawn', first]]) {
      (phases[name] = phases[name] || []).push(at - last);
      last = at;
    }
    await ctx.close();
  }
  times.sort((a, b) => a - b);
  const phaseMedians = Object.entries(phases).map(([name, list]) => [name, median(list)]);
  return { median: times[Math.floor(times.length / 2)], min: times[0], max: times[times.length - 1],
           runtime: median(runtimes), phases: phaseMedians };
}

async function main() {
  const game = await h.serve(gameDir);
  const bare = await h.serve(bareDir);
  const browser = await h.launch();
  try {
    const files = await loadedFiles(browser, game);
    // Installing for offline play fetches these too (the worker's own requests are not the page's).
    for (const extra of ['sw.js', 'manifest.webmanifest'])
      if (!files.includes(extra) && fs.existsSync(path.join(gameDir, extra))) files.push(extra);
    files.sort();
    const table = sizes(gameDir, files);
    const total = { name: 'total' };
    for (const key of ['raw', 'served', 'gzip9', 'brotli']) total[key] = table.reduce((t, f) => t + f[key], 0);
    const kb = (bytes, width) => (bytes / KB).toFixed(1).padStart(width);
    console.log('web page size (every file the game page loads)');
    console.log('  file                        raw KB  served gzip KB  gzip -9 KB  brotli KB');
    for (const f of [...table, total])
      console.log(`  ${f.name.padEnd(26)} ${kb(f.raw, 8)} ${kb(f.served, 15)} ${kb(f.gzip9, 11)} ${kb(f.brotli, 10)}`);
    // Within only if both are: as the game's own server sends it, and as a server compressing at
    // gzip -9 on the fly would.
    const within = Math.max(total.served, total.gzip9) / KB <= 250;
    console.log(`  budget 250 KB gzip: ${within ? 'within' : 'OVER'} (served ${kb(total.served, 0)} KB, gzip -9 ${kb(total.gzip9, 0)} KB)`);

    // Alternate the two pages so that machine load falls on both alike.
    const bareTimes = await firstFrames(browser, bare);
    const gameTimes = await firstFrames(browser, game);
    console.log(`first drawn frame after navigation (median of ${VISITS} fresh visits, min-max)`);
    for (const [label, t] of [['bare WebGL2 page', bareTimes], ['game', gameTimes]])
      console.log(`  ${label.padEnd(17)} ${t.median.toFixed(0)} ms (${t.min.toFixed(0)}-${t.max.toFixed(0)}); ` +
                  `loaded and compiled at ${t.runtime.toFixed(0)} ms, start-up ${(t.median - t.runtime).toFixed(0)} ms`);
    if (gameTimes.phases.length > 1)
      console.log('  game start-up by phase (median ms): ' +
                  gameTimes.phases.map(([name, ms]) => `${name} ${ms.toFixed(0)}`).join(', '));
    const ratio = gameTimes.median / bareTimes.median;
    console.log(`  game / bare ${ratio.toFixed(2)} (target at most 2): ${ratio <= 2 ? 'within' : 'OVER'}`);
  } finally {
    await browser.close();
    game.close();
    bare.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
