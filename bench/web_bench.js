// The browser build against the native one, in one run:
//  - headless autoplay of level 1 (seed 1), natively and as wasm under node: game seconds per
//    wall second, for the whole process, for the play alone (the whole run less a run that
//    only starts up and loads the level) and for the play as the program itself times it
//    (its "Autoplay played N frames in S s of wall time" line), which start-up noise does not
//    reach;
//  - the download: page, script, module and data, raw and compressed with brotli (quality 11,
//    as a web server would store them);
//  - the time from the page's navigation to its first drawn frame in headless Chromium.
//   node bench/web_bench.js [NATIVE_PROGRAM]   (after the release and web builds)
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..');
const native = path.resolve(process.argv[2] || path.join(root, 'build/release/hivebreak'));
const webDir = path.join(root, 'build/web');
const Runs = 3;  // the best of these counts: the others met a busy machine

function timed(command, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hivebreak-bench-'));
  const started = process.hrtime.bigint();
  // A defeat or a timeout exits non-zero but still counts.
  const run = spawnSync(command, [...args, '--data-dir', dir], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  fs.rmSync(dir, { recursive: true, force: true });
  const played = Number((/Autoplay played \d+ frames in ([0-9.]+) s of wall time/.exec(run.stderr || '') || [])[1]);
  return { seconds, out: run.stdout || '', played };
}

function best(command, args) {
  let fastest = null, played = Infinity;
  for (let i = 0; i < Runs; i++) {
    const r = timed(command, args);
    if (!fastest || r.seconds < fastest.seconds) fastest = r;
    if (r.played < played) played = r.played;
  }
  return { ...fastest, played };
}

function autoplay(label, command, prefix) {
  const play = best(command, [...prefix, '--headless', '--autoplay', '--scene', '1', '--seed', '1']);
  const load = best(command, [...prefix, '--headless', '--frames', '0', '--scene', '1', '--seed', '1']);
  const game = Number((/([0-9.]+) s game time/.exec(play.out) || [])[1]);
  if (!game) throw new Error(`${label}: no game time in its output:\n${play.out}`);
  if (!Number.isFinite(play.played)) throw new Error(`${label}: no "Autoplay played" line on its stderr`);
  return { label, game, whole: play.seconds, startup: load.seconds, rate: game / play.seconds,
           playRate: game / Math.max(1e-3, play.seconds - load.seconds), timedRate: game / play.played };
}

async function firstFrame() {
  const { launch, serveGame } = require(path.join(root, 'tests/web/browser.js'));
  const { server, address } = await serveGame();
  const browser = await launch();
  const times = [];
  try {
    for (let i = 0; i < Runs; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await page.goto(address);
      await page.waitForFunction('window.hivebreakFirstFrame', { timeout: 120000 });
      times.push(await page.evaluate(() => window.hivebreakFirstFrame));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  times.sort((a, b) => a - b);
  return times;
}

function pad(text, width) {
  text = String(text);
  return text + ' '.repeat(Math.max(0, width - text.length));
}

async function main() {
  for (const file of [native, path.join(webDir, 'hivebreak.js')])
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: build the release and web presets first`);

  const rows = [autoplay('native', native, []),
                autoplay('wasm (node)', 'node', [path.join(webDir, 'hivebreak.js')])];
  console.log('Headless autoplay of level 1, seed 1 (best of ' + Runs + ')');
  console.log(pad('', 13) + pad('game s', 9) + pad('wall s', 9) + pad('startup s', 11) +
              pad('game s / wall s', 17) + pad('play alone', 12) + 'play, timed inside');
  for (const r of rows)
    console.log(pad(r.label, 13) + pad(r.game.toFixed(2), 9) + pad(r.whole.toFixed(3), 9) +
                pad(r.startup.toFixed(3), 11) + pad(r.rate.toFixed(1), 17) +
                pad(r.playRate.toFixed(1), 12) + r.timedRate.toFixed(1));
  // The play as the program times it is the figure: the start-up of a wasm module under node
  // varies by more than the whole play takes natively, so subtracting it can say anything.
  const ratio = rows[0].timedRate / rows[1].timedRate;
  console.log(`wasm plays ${ratio.toFixed(2)}x slower than native, the play timed inside` +
              ` (the aim: within 2x); whole processes ${(rows[0].rate / rows[1].rate).toFixed(2)}x` +
              `; play alone by subtraction ${(rows[0].playRate / rows[1].playRate).toFixed(2)}x`);
  console.log('\nDownload (bytes)');
  console.log(pad('', 16) + pad('raw', 11) + 'brotli');
  let raw = 0, packed = 0;
  for (const name of ['index.html', 'hivebreak.js', 'hivebreak.wasm', 'hivebreak.data']) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    const size = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
    raw += bytes.length;
    packed += size;
    console.log(pad(name, 16) + pad(bytes.length, 11) + size);
  }
  console.log(pad('total', 16) + pad(raw, 11) + packed +
              `  (${(packed / 1048576).toFixed(2)} MB; the aim: under 2 MB)`);

  const times = await firstFrame();
  console.log('\nHeadless Chromium, page load to first drawn frame (780 x 360 at 3x, ' +
              'served from 127.0.0.1, software WebGL)');
  console.log(`fastest ${times[0].toFixed(0)} ms, median ${times[Math.floor(times.length / 2)].toFixed(0)} ms, ` +
              `slowest ${times[times.length - 1].toFixed(0)} ms`);
}

main().catch((e) => {
  console.error('web bench: ' + (e.stack || e.message));
  process.exit(1);
});
