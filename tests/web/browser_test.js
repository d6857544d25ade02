// The browser build in a real browser: headless Chromium loads our page from a local server,
// a finger starts and steers a level, the bot wins one and the save outlives a reload, a
// second tab is refused, and a browser without WebGL 2, WebAssembly or the WebAssembly features
// the game needs gets a clear message.
// Screenshots of two phones held sideways go to build/web/screenshots/.
//   node tests/web/browser_test.js        (after scripts/web --build)
// Prints "N passed, N failed" and exits 1 when any case failed.
'use strict';
const fs = require('fs');
const path = require('path');
const { webBuild, launch, serveGame, sleep, sceneName, objectPosition, waitFor, waitForScene } =
  require('./browser.js');

const shots = path.join(webBuild, 'screenshots');
const Loading = 90000;  // ms for the page to load and draw its first frame

// Phones held sideways, in CSS pixels.
const Phones = {
  tall: { width: 780, height: 360, deviceScaleFactor: 3 },
  small: { width: 667, height: 375, deviceScaleFactor: 2 },
};
const asPhone = (p) => ({ ...p, isMobile: true, hasTouch: true, isLandscape: true });

function watchConsole(page, lines) {
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
}

async function openGame(context, address, phone, query = '') {
  const page = await context.newPage();
  const lines = [];
  watchConsole(page, lines);
  await page.setViewport(asPhone(phone));
  await page.goto(address + query);
  await page.waitForFunction('window.hivebreakFirstFrame', { timeout: Loading });
  return { page, lines };
}

// A finger on the main menu's START button (bottom middle, between SHOP and ITEMS).
async function tapStart(page, phone) {
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.84);
}

// The level's start target, HOLD, sits below the player in the middle of the screen.
const holdSpot = (phone) => ({ x: phone.width / 2, y: phone.height * 0.65 });

const cases = [];
const test = (name, body) => cases.push({ name, body });

test('the menu shows, a touch hold starts level 1 and touch moves steer the player', async (env) => {
  const phone = Phones.tall;
  const { page, lines } = await openGame(env.first, env.address, phone);
  env.firstTab = page;
  await waitForScene(page, 'Start', 10000);
  await page.screenshot({ path: path.join(shots, 'menu-780x360@3.png') });
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (size[0] !== 780 * 3 || size[1] !== 360 * 3)
    throw new Error(`the canvas has ${size} pixels, not the screen's 2340 x 1080`);

  await tapStart(page, phone);
  await waitForScene(page, 'Level1', 20000);
  await sleep(500);
  const before = await objectPosition(page, 'Player');
  if (!before) throw new Error('level 1 has no object named Player');

  const spot = holdSpot(phone);
  await page.touchscreen.touchStart(spot.x, spot.y);
  await sleep(800);  // longer than the start target's half second
  const held = await objectPosition(page, 'Player');
  // Drag up and to the right, as a thumb would, for about two seconds.
  for (let i = 1; i <= 40; i++) {
    await page.touchscreen.touchMove(spot.x + i, spot.y - 2 * i);
    await sleep(50);
  }
  const after = await objectPosition(page, 'Player');
  await page.screenshot({ path: path.join(shots, 'level1-780x360@3.png') });
  await page.touchscreen.touchEnd();
  const moved = Math.hypot(after[0] - held[0], after[2] - held[2]);
  if (moved < 2)
    throw new Error(`the player moved ${moved.toFixed(2)} units while steered (from ${held} to ${after})`);
  if (lines.some((l) => l.startsWith('pageerror')))
    throw new Error('the page threw: ' + lines.filter((l) => l.startsWith('pageerror')).join('; '));
  return `player moved ${moved.toFixed(1)} units`;
});

test('a second tab is refused with a message while the first plays', async (env) => {
  if (!env.firstTab) throw new Error('the first tab did not open');
  const page = await env.first.newPage();
  await page.setViewport(asPhone(Phones.small));
  await page.goto(env.address);
  const text = await waitFor('the refusal', 20000, () => page.evaluate(() => {
    const box = document.getElementById('problem');
    return box && !box.hidden && document.getElementById('problem-text').textContent;
  }));
  if (!/already open in another tab/.test(text)) throw new Error('the message was: ' + text);
  const started = await page.evaluate(() => typeof Module !== 'undefined');
  if (started) throw new Error('the second tab started the game anyway');
  await page.close();
});

test('level 1 at 667 x 375 pixels and a density of 2 fills the screen', async (env) => {
  const phone = Phones.small;
  const { page } = await openGame(env.third, env.address, phone, '?scene=1&seed=1');
  await waitForScene(page, 'Level1', 10000);
  await sleep(1000);
  await page.screenshot({ path: path.join(shots, 'level1-667x375@2.png') });
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (size[0] !== 667 * 2 || size[1] !== 375 * 2)
    throw new Error(`the canvas has ${size} pixels, not 1334 x 750`);
  // Turned upright: the canvas follows, and the page asks for the phone to be turned back.
  await page.setViewport(asPhone({ ...phone, width: 375, height: 667, isLandscape: false }));
  // The page resizes on the next frame, which a busy machine may deliver late.
  const uprightNow = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height,
    getComputedStyle(document.getElementById('rotate')).display]);
  const followed = (u) => u[0] === 375 * 2 && u[1] === 667 * 2 && u[2] !== 'none';
  try {
    await waitFor('the canvas to follow the turn', 5000, async () => followed(await uprightNow()));
  } catch (e) {
    const upright = await uprightNow();
    throw new Error(`upright: canvas ${upright[0]} x ${upright[1]}, turn message ${upright[2]}`);
  }
  await page.close();
});

test('the bot wins level 1 (?autoplay=1), and after a reload the menu starts level 2', async (env) => {
  const phone = { width: 480, height: 270, deviceScaleFactor: 1 };
  const { page, lines } = await openGame(env.second, env.address, phone, '?scene=1&seed=1&autoplay=1');
  await waitForScene(page, 'Level1', 10000);
  // The victory saves, the end sequence returns to the menu, which goes on to the next level.
  await waitForScene(page, 'Level2', 240000);
  await sleep(1000);  // the write to IndexedDB is asynchronous
  await page.goto(env.address);
  await page.waitForFunction('window.hivebreakFirstFrame', { timeout: Loading });
  await waitForScene(page, 'Start', 10000);
  const stored = await page.evaluate(() => Module.FS.analyzePath('/saves/hivebreak/preferences.db').exists);
  if (!stored) throw new Error('no preferences.db in the browser\'s storage after the reload');
  await tapStart(page, phone);
  await waitFor('a level after the start button', 20000, async () => /^Level/.test(await sceneName(page)));
  const scene = await sceneName(page);
  if (scene !== 'Level2') throw new Error(`the start button loaded ${scene}, not the saved Level2`);
  if (lines.some((l) => /will not be kept/.test(l))) throw new Error('saves were reported as not kept');
  await page.close();
});

async function expectMessage(env, breakIt, pattern, ...args) {
  const context = await env.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(breakIt, ...args);
    await page.goto(env.address);
    const text = await waitFor('the message', 10000, () => page.evaluate(() =>
      !document.getElementById('problem').hidden && document.getElementById('problem-text').textContent));
    if (!pattern.test(text)) throw new Error('the message was: ' + text);
  } finally {
    await context.close();
  }
}

test('a browser without WebGL 2 is told so', (env) => expectMessage(env, () => {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
  };
}, /WebGL 2/));

test('a browser without WebAssembly is told so', (env) => expectMessage(env, () => {
  delete window.WebAssembly;
}, /cannot run WebAssembly/));

// The page's checks validate a small module that uses the feature; this browser refuses it.
test('a browser without WebAssembly tail calls or exceptions is told which', async (env) => {
  const cases = [
    // return_call, the tail call instruction (0x12); only the tail call module has it
    { refuse: 18, pattern: /lacks WebAssembly tail calls/ },
    // the tag section (13); only the exceptions module has one
    { refuse: 13, pattern: /lacks WebAssembly exceptions/ },
  ];
  for (const { refuse, pattern } of cases)
    await expectMessage(env, (byte) => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(byte) && validate(bytes);
    }, pattern, refuse);
});

async function main() {
  for (const file of ['index.html', 'hivebreak.js', 'hivebreak.wasm', 'hivebreak.data'])
    if (!fs.existsSync(path.join(webBuild, file)))
      throw new Error(`build/web/${file} is missing: run scripts/web --build first`);
  fs.mkdirSync(shots, { recursive: true });
  const { server, address } = await serveGame();
  const browser = await launch();
  // Separate profiles: the lock and the saves of one do not reach the others.
  const env = {
    browser, address,
    first: await browser.createBrowserContext(),
    second: await browser.createBrowserContext(),
    third: await browser.createBrowserContext(),
  };
  let passed = 0, failed = 0;
  // The bot's level takes a minute of game time; it plays while the other cases run.
  const slow = cases.filter((c) => c.name.startsWith('the bot'));
  const run = async (c) => {
    const started = Date.now();
    try {
      const note = await c.body(env);
      passed++;
      console.log(`ok    ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
    } catch (e) {
      failed++;
      console.log(`FAIL  ${c.name}: ${e.message}`);
    }
  };
  const background = Promise.all(slow.map(run));
  for (const c of cases) if (!slow.includes(c)) await run(c);
  await background;
  await browser.close();
  server.close();
  console.log(`screenshots in ${path.relative(process.cwd(), shots) || shots}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error('browser test: ' + (e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
