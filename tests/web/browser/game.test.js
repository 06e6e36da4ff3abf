// The web game in headless chromium, as a phone player meets it: loading, first frame, the start
// screen, a shipped solution played with real touches to the win, progress across reloads (also
// one cut in the middle of a commit), the same board as the native simulator, the pictures the
// browser decoded against the native build's, a picture that cannot be decoded, storage that is
// disabled, a second visit offline and a lost graphics context. Screenshots go to WG_BROWSER_OUT.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const ROOT = process.env.WG_PAGE_DIR;
const SIM = process.env.WG_NATIVE_SIM;
const PACKED = process.env.WG_PACKED_DIR;
const SOLUTIONS = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', 'levels', 'solutions.json')));
const LEVELS = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', '..', 'content', 'settings', 'GameSettings.json')))
  .levelSettings.levels;
const OUT = h.outDir();

async function nextFrame(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

async function board(page) {
  return page.evaluate(() => { Module._wg_publish_board(); return JSON.parse(window.wgBoardJson); });
}

async function moveGeometry(page, token) {
  return page.evaluate((t) => {
    const n = Module.lengthBytesUTF8(t) + 1, p = Module._malloc(n);
    Module.stringToUTF8(t, p, n);
    Module._wg_publish_move(p);
    Module._free(p);
    return JSON.parse(window.wgMoveJson);
  }, token);
}

// Framebuffer pixels (origin lower-left) to the page's CSS pixels.
async function toCss(page, p) {
  const { framebuffer } = await board(page);
  const ratio = await page.evaluate(() => window.innerWidth) / framebuffer[0];
  return { x: p[0] * ratio, y: (framebuffer[1] - p[1]) * ratio };
}

async function waitSettled(page, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const b = await board(page);
    if (b.ready || b.state.outcome !== 'playing') return b;
    if (Date.now() > until) throw new Error('the board did not settle: ' + JSON.stringify(b.state));
    await nextFrame(page);
  }
}

class Finger {
  constructor(page, cdp) { this.page = page; this.cdp = cdp; }
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })) });
  }
  async tap(p) {
    await this.touch('touchStart', [p]);
    await nextFrame(this.page);
    await this.touch('touchEnd', []);
    await nextFrame(this.page);
  }
  // A drag at about the simulator's pace, one step per animation frame; `midway` runs halfway.
  async drag(from, to, midway) {
    const steps = Math.max(4, Math.ceil(Math.hypot(to.x - from.x, to.y - from.y) / 8));
    await this.touch('touchStart', [from]);
    await nextFrame(this.page);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
      await nextFrame(this.page);
      if (midway && i === Math.floor(steps / 2)) await midway();
    }
    await this.touch('touchEnd', []);
    await nextFrame(this.page);
  }
}

// The game opens on its loading screen; touches reach the board only once it has gone.
async function waitLoaded(page, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const b = await board(page);
    if (b.loaded) return b;
    if (Date.now() > until) throw new Error('the loading screen did not go');
    await nextFrame(page);
  }
}

// Starts the attempt with the simulator's tap below the board, then plays `moves` with touches.
async function play(page, finger, moves, { midwayOfFirst, beforeLast } = {}) {
  const start = await waitLoaded(page);
  await finger.tap(await toCss(page, [start.framebuffer[0] / 2, 40]));
  let b = await waitSettled(page);
  const tokens = moves.split(' ');
  for (let i = 0; i < tokens.length && b.state.outcome === 'playing'; i++) {
    if (i === tokens.length - 1 && beforeLast) await beforeLast();
    const g = await moveGeometry(page, tokens[i]);
    h.assert(!g.error, g.error);
    await finger.drag(await toCss(page, g.press), await toCss(page, g.target), i === 0 ? midwayOfFirst : undefined);
    for (let k = 0; k < 3; k++) await nextFrame(page);
    b = await waitSettled(page);
  }
  return b;
}

// The level a stored progress reaches: a won level is stored with its increment still pending,
// which the next start applies.
function reached(prefs) {
  return (prefs.level || 0) + (prefs['lvl.incr'] || 0);
}

function simulator(levelNumber, moves) {
  const out = execFileSync(SIM, ['--level-number', String(levelNumber), '--moves', moves], { maxBuffer: 1 << 26 });
  const trace = JSON.parse(out);
  return trace.steps.length ? trace.steps[trace.steps.length - 1] : trace.initial;
}

function sameBoard(page, sim, what) {
  for (const field of ['board', 'goals', 'movesLeft', 'outcome', 'rockets'])
    h.assert(JSON.stringify(page[field]) === JSON.stringify(sim[field]),
             `${what}: ${field} differs from the simulator's\n  page: ${JSON.stringify(page[field])}\n  sim:  ${JSON.stringify(sim[field])}`);
}

// How far the pictures the page decoded lie from the native build's PNGs (premultiplied, as the
// atlas keeps its pixels): the mean and largest difference of each sprite's rect, of the font's
// field, and how many field values crossed the glyph outline (128).
async function pictureDifferences(page) {
  const native = (file) => fs.readFileSync(path.join(PACKED, 'ui', file)).toString('base64');
  const sprites = Object.entries(JSON.parse(fs.readFileSync(path.join(PACKED, 'ui', 'atlas.json'))).sprites)
    .map(([name, s]) => [name, ...s.rect]);
  return page.evaluate(async ({ atlasPng, fontPng, sprites }) => {
    async function decode(base64) {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    function published(which) {
      Module._wg_publish_pixels(which);
      return window.wgPixels;
    }
    const atlas = published(0), font = published(1);
    const nativeAtlas = await decode(atlasPng), nativeFont = await decode(fontPng);
    const out = { size: [atlas.width, atlas.height, nativeAtlas.width, nativeAtlas.height, font.width, font.height,
                         nativeFont.width, nativeFont.height], sprites: {} };
    for (const [name, x, y, w, h] of sprites) {
      let sum = 0, max = 0;
      for (let j = y; j < y + h; j++)
        for (let i = x; i < x + w; i++) {
          const p = (j * atlas.width + i) * 4, a = nativeAtlas.data[p + 3];
          for (let c = 0; c < 4; c++) {
            const want = c === 3 ? a : Math.round(nativeAtlas.data[p + c] * a / 255);
            const d = Math.abs(atlas.data[p + c] - want);
            sum += d;
            max = Math.max(max, d);
          }
        }
      out.sprites[name] = { mean: sum / (w * h * 4), max };
    }
    let sum = 0, max = 0, crossed = 0;
    for (let k = 0; k < font.data.length; k++) {
      const want = nativeFont.data[k * 4], d = Math.abs(font.data[k] - want);
      sum += d;
      max = Math.max(max, d);
      if ((want >= 128) !== (font.data[k] >= 128)) crossed++;
    }
    out.font = { mean: sum / font.data.length, max, crossed, count: font.data.length };
    return out;
  }, { atlasPng: native('atlas.png'), fontPng: native('font.png'), sprites });
}

async function open(browser, server, { query = '', context } = {}) {
  const ctx = context || await h.phone(browser);
  const page = await ctx.newPage();
  const log = [];
  page.on('console', (m) => { if (!/GPU stall|GL Driver/.test(m.text())) log.push(`${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => log.push(`pageerror: ${e}`));
  await page.goto(server.url + query);
  await h.firstFrame(page);
  const cdp = await ctx.newCDPSession(page);
  return { ctx, page, log, finger: new Finger(page, cdp) };
}

async function main() {
  h.assert(ROOT && fs.existsSync(path.join(ROOT, 'index.html')), 'WG_PAGE_DIR must name the built page');
  h.assert(SIM && fs.existsSync(SIM), 'WG_NATIVE_SIM must name the native simulator');
  const server = await h.serve(ROOT);
  const browser = await h.launch();
  let session; // the main visit: its storage carries progress from test to test
  let afterWin;
  try {
    await h.run([
      ['the loading screen shows until the first frame, which is drawn sharp at the device pixel ratio', async () => {
        const ctx = await h.phone(browser);
        const page = await ctx.newPage();
        let release;
        const held = new Promise((r) => { release = r; });
        await page.route('**/wobblegrid.wasm', async (route) => { await held; await route.continue(); });
        await page.goto(server.url);
        await page.waitForSelector('#status:not(.gone)');
        await page.screenshot({ path: path.join(OUT, 'loading.png') });
        release();
        const t = await h.firstFrame(page);
        await page.waitForSelector('#status.gone', { state: 'attached' });
        const size = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight, devicePixelRatio]);
        h.assert(size[0] === size[2] * size[4] && size[1] === size[3] * size[4], `canvas ${size}`);
        const scroll = await page.evaluate(() => { scrollTo(0, 500); return [scrollY, getComputedStyle(document.body).userSelect]; });
        h.assert(scroll[0] === 0 && scroll[1] === 'none', `the page scrolls or selects: ${scroll}`);
        console.log(`     first frame ${t.toFixed(0)} ms after navigation (held wasm)`);
        await ctx.close();
      }],
      ['the start screen of a first visit', async () => {
        session = await open(browser, server);
        await session.page.screenshot({ path: path.join(OUT, 'loading.png') });
        await waitLoaded(session.page);
        for (let i = 0; i < 30; i++) await nextFrame(session.page);
        await session.page.screenshot({ path: path.join(OUT, 'start.png') });
        const b = await board(session.page);
        h.assert(b.state.outcome === 'playing' && b.prefs.level === undefined || b.prefs.level === 0, JSON.stringify(b.prefs));
      }],
      ['the atlas the browser drew and the font it decoded match the native build\'s pictures', async () => {
        const d = await pictureDifferences(session.page);
        const [aw, ah, nw, nh, fw, fh, nfw, nfh] = d.size;
        h.assert(aw === nw && ah === nh && fw === nfw && fh === nfh, `sizes differ: ${d.size}`);
        // The browser's rasteriser and the packer's differ only along anti-aliased edges (and by
        // the packer's palette); a sprite drawn two pixels off its rect is at 7 or more.
        const off = Object.entries(d.sprites).filter(([, s]) => !(s.mean <= 4));
        h.assert(off.length === 0, 'sprites unlike the native atlas: ' + off.map(([n, s]) => `${n} ${s.mean.toFixed(2)}`).join(', '));
        // Near-lossless: every value of the field within a few steps of the baked one.
        h.assert(d.font.mean <= 1.5 && d.font.max <= 6, `the font's field differs: ${JSON.stringify(d.font)}`);
      }],
      ['a picture that cannot be decoded stops start-up with one message naming its file', async () => {
        const sheet = JSON.parse(fs.readFileSync(path.join(ROOT, 'ui', 'atlas-svg.json')));
        const cases = [
          ['ui/font.webp', 'not a picture', /ui\/font\.webp: the browser cannot decode it/],
          ['ui/atlas-svg.json', JSON.stringify(Object.assign({}, sheet, { svg: '<svg' })), /ui\/atlas-svg\.json: the browser cannot draw its SVG/],
          ['ui/atlas-svg.json', null, /ui\/atlas-svg\.json: not found/],
        ];
        for (const [file, body, expected] of cases) {
          const ctx = await h.phone(browser, { serviceWorkers: 'block' });
          const page = await ctx.newPage();
          const lines = [];
          page.on('console', (m) => { if (m.text().includes(file)) lines.push(`${m.type()}: ${m.text()}`); });
          await page.route('**/' + file, (route) => (body === null ? route.fulfill({ status: 404, body: '' }) : route.fulfill({ body })));
          await page.goto(server.url);
          await page.waitForSelector('#status.error');
          const text = await page.textContent('#message');
          h.assert(/^Wobblegrid could not start: /.test(text) && expected.test(text), `${file}: the page says "${text}"`);
          h.assert(lines.length === 1 && expected.test(lines[0]), `${file}: the console says ${JSON.stringify(lines)}`);
          if (body !== null && file.endsWith('.webp')) await page.screenshot({ path: path.join(OUT, 'bad-picture.png') });
          await ctx.close();
        }
      }],
      ['a program that does not arrive or is not WebAssembly says the page could not be loaded', async () => {
        for (const [status, body] of [[404, ''], [200, 'not a program']]) {
          const ctx = await h.phone(browser, { serviceWorkers: 'block' });
          const page = await ctx.newPage();
          const errors = [];
          page.on('pageerror', (e) => errors.push(e.message));
          await page.route('**/wobblegrid.wasm', (route) => route.fulfill({ status, body }));
          await page.goto(server.url);
          await page.waitForSelector('#status.error');
          const text = await page.textContent('#message');
          h.assert(/could not be loaded/.test(text), `HTTP ${status}: the page says "${text}"`);
          h.assert(errors.length === 0, `HTTP ${status}: ${errors.join('; ')}`);
          await ctx.close();
        }
      }],
      ['level 1 won with touches, a row drag caught midway, the same board as the simulator', async () => {
        const moves = SOLUTIONS[LEVELS[0]];
        const b = await play(session.page, session.finger, moves, {
          midwayOfFirst: () => session.page.screenshot({ path: path.join(OUT, 'drag.png') }),
        });
        h.assert(b.state.outcome === 'won', `outcome ${b.state.outcome}`);
        sameBoard(b.state, simulator(1, moves), 'level 1');
        for (let i = 0; i < 120; i++) await nextFrame(session.page);
        await session.page.screenshot({ path: path.join(OUT, 'win.png') });
        afterWin = (await board(session.page)).prefs;
      }],
      ['a reload keeps the level and the coins', async () => {
        await session.page.reload();
        await h.firstFrame(session.page);
        const b = await board(session.page);
        h.assert(reached(b.prefs) === reached(afterWin) && b.prefs.coins === afterWin.coins,
                 `before ${JSON.stringify(afterWin)}, after ${JSON.stringify(b.prefs)}`);
        h.assert(reached(b.prefs) >= 1, `the won level was not stored: ${JSON.stringify(b.prefs)}`);
      }],
      ['the next level played to the same board as the simulator', async () => {
        const moves = SOLUTIONS[LEVELS[1]];
        const b = await play(session.page, session.finger, moves);
        h.assert(b.state.outcome === 'won', `outcome ${b.state.outcome}`);
        sameBoard(b.state, simulator(2, moves), 'level 2');
      }],
      ['a reload in the middle of a commit finds the old or the new progress, never a mix', async () => {
        for (const writes of [0, 1]) {
          await session.page.reload();
          await h.firstFrame(session.page);
          const before = (await board(session.page)).prefs;
          const level = reached(before) % LEVELS.length;
          const moves = SOLUTIONS[LEVELS[level]];
          const b = await play(session.page, session.finger, moves, {
            beforeLast: () => session.page.evaluate((n) => { Module.wgStorageWritesLeft = n; }, writes),
          });
          h.assert(b.state.outcome === 'won', `level ${level + 1}: outcome ${b.state.outcome}`);
          const after = b.prefs;
          // The page closes: nothing after the cut is written, not even the save on hiding.
          await session.page.reload();
          await h.firstFrame(session.page);
          const found = (await board(session.page)).prefs;
          const same = (x) => reached(x) === reached(found) && x.coins === found.coins;
          h.assert(same(before) || same(after),
                   `${writes} write(s) let through: found ${JSON.stringify(found)}, old ${JSON.stringify(before)}, new ${JSON.stringify(after)}`);
          if (writes === 1) h.assert(same(after), `the new generation was written but not read: ${JSON.stringify(found)}`);
        }
      }],
      ['a second visit works offline from the service worker', async () => {
        await session.page.evaluate(() => navigator.serviceWorker.ready);
        await session.page.reload();
        await h.firstFrame(session.page);
        await session.ctx.setOffline(true);
        await session.page.reload();
        const t = await h.firstFrame(session.page);
        await session.ctx.setOffline(false);
        console.log(`     offline first frame ${t.toFixed(0)} ms`);
      }],
      ['a lost graphics context shows a message and drawing resumes when it comes back', async () => {
        const page = session.page;
        await page.evaluate(() => { window.wgLose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context'); window.wgLose.loseContext(); });
        await page.waitForSelector('#status:not(.gone)');
        const text = await page.textContent('#message');
        h.assert(/graphics/.test(text), text);
        await page.screenshot({ path: path.join(OUT, 'context-lost.png') });
        await page.evaluate(() => window.wgLose.restoreContext());
        await page.waitForSelector('#status.gone', { state: 'attached' });
        const frames = (await board(page)).frames;
        for (let i = 0; i < 10; i++) await nextFrame(page);
        h.assert((await board(page)).frames > frames, 'no frames after the context came back');
        h.assert(!session.log.some((l) => /^(error|pageerror)/.test(l)), session.log.join('\n'));
      }],
      ['with local storage disabled the game plays on in memory with one warning', async () => {
        const ctx = await h.phone(browser);
        await ctx.addInitScript(() => {
          Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('The operation is insecure.', 'SecurityError'); } });
        });
        const v = await open(browser, server, { context: ctx });
        const moves = SOLUTIONS[LEVELS[0]];
        const b = await play(v.page, v.finger, moves);
        h.assert(b.state.outcome === 'won', `outcome ${b.state.outcome}`);
        const warnings = v.log.filter((l) => /progress is kept for this visit only/.test(l));
        h.assert(warnings.length === 1, `warnings: ${v.log.join('\n')}`);
        h.assert(await v.page.$('#status.gone'), 'a message covers the game');
        await ctx.close();
      }],
    ]);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
