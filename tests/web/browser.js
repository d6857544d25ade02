// Headless Chromium for the browser build's tests and benchmark: Debian's chromium (or the one
// in HB_CHROMIUM), driven over the DevTools protocol by puppeteer-core, which never downloads
// a browser of its own. The game's folder is served on 127.0.0.1 by web/serve.js.
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const webBuild = path.join(root, 'build/web');
const tools = path.join(root, 'build/web-tools/node_modules');

function findChromium() {
  if (process.env.HB_CHROMIUM) return process.env.HB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (scripts/test installs Debian\'s; HB_CHROMIUM names another)');
}

async function launch() {
  const puppeteer = require(path.join(tools, 'puppeteer-core'));
  const args = [
    // WebGL 2 without a GPU: ANGLE on SwiftShader, Chromium's software renderer.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // No calls out of this machine.
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic',
    // Frames keep coming in pages that are not in front.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  // Chromium refuses to start as root with its sandbox; nobody else needs this.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args });
}

function serveGame() {
  const { serve } = require(path.join(root, 'web/serve.js'));
  return new Promise((resolve, reject) => {
    const server = serve(webBuild, 0, (address) => resolve({ server, address }));
    server.on('error', reject);
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks the running game (see src/platform/debug/BrowserProbe.cpp).
const sceneName = (page) => page.evaluate(() =>
  window.Module && Module.calledRun ? Module.ccall('hb_scene_name', 'string') : '');
const objectPosition = (page, name) => page.evaluate((n) =>
  JSON.parse(Module.ccall('hb_object_position', 'string', ['string'], [n])), name);

async function waitFor(what, timeoutMs, check) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(100);
  }
}

const waitForScene = (page, name, timeoutMs) =>
  waitFor(`the scene ${name}`, timeoutMs, async () => (await sceneName(page)) === name);

module.exports = { root, webBuild, launch, serveGame, sleep, sceneName, objectPosition, waitFor, waitForScene };
