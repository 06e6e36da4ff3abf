// Shared by the browser tests and the speed report: the game's own static server on 127.0.0.1
// (scripts/serve_web.py, which sends the build's gzip twins as a player's browser gets them) and
// Debian's chromium, headless, driven by playwright-core.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const modules = process.env.WG_NODE_MODULES;
if (!modules) throw new Error('WG_NODE_MODULES must name the folder playwright-core was installed in');
const { chromium } = require(path.resolve(modules, 'playwright-core'));

const CHROMIUM = process.env.WG_CHROMIUM || '/usr/bin/chromium';

// Serves `root` on a free port; resolves to { url, close }.
function serve(root) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', path.resolve(__dirname, '../../../scripts/serve_web.py'), root, '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const onData = (chunk) => {
      seen += chunk.toString();
      const m = seen.match(/127\.0\.0\.1:(\d+)\//);
      if (m) {
        server.stdout.off('data', onData);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, close: () => server.kill() });
      }
    };
    server.stdout.on('data', onData);
    server.stderr.on('data', () => {});
    server.on('exit', (code) => reject(new Error(`the static server stopped (${code}): ${seen}`)));
  });
}

// Chromium as a phone would give it: WebGL2 through SwiftShader headless.
async function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A portrait phone: 390 x 844 CSS pixels at 2 device pixels each, with touch.
async function phone(browser, extra = {}) {
  return browser.newContext(Object.assign({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  }, extra));
}

// Resolves once the page's first frame is drawn, with its time after navigation (ms).
async function firstFrame(page, timeout = 20000) {
  await page.waitForFunction(() => typeof window.wgFirstFrameTime === 'number', null, { timeout });
  return page.evaluate(() => window.wgFirstFrameTime);
}

function outDir() {
  const dir = process.env.WG_BROWSER_OUT || path.resolve('browser-out');
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

// Runs named async tests in order, printing one line each; exit 1 when any failed.
async function run(tests) {
  let failed = 0;
  for (const [name, fn] of tests) {
    const started = Date.now();
    try {
      await fn();
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e && e.stack || e}`);
    }
  }
  process.exitCode = failed ? 1 : 0;
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

module.exports = { serve, launch, phone, firstFrame, outDir, run, assert, CHROMIUM };
