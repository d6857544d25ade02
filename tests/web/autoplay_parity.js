// The browser build's program, run under node, plays every shipped level as the native program
// does: for each level of the build list (each scene with a LevelManager) and seeds 1 to 5,
// both run `--headless --autoplay` with a fresh data folder, and their exit status, printed
// summary (frames, game time, outcome) and trace must be the same, the trace byte for byte.
//   node tests/web/autoplay_parity.js [NATIVE_PROGRAM]    (default build/release/hivebreak)
// Prints "N passed, N failed" and exits 1 when any level and seed differ.
'use strict';
const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const native = path.resolve(process.argv[2] || path.join(root, 'build/release/hivebreak'));
const web = path.join(root, 'build/web/hivebreak.js');
const Seeds = [1, 2, 3, 4, 5];

// The scenes of the build list that hold a LevelManager: the levels, the practice scene too.
function levels() {
  const data = path.join(root, 'data');
  const list = JSON.parse(fs.readFileSync(path.join(data, 'scenes.json'), 'utf8')).scenes;
  return list.map((s, index) => ({ name: s.name, index, file: path.join(data, s.file) }))
    .filter((s) => /"type"\s*:\s*"LevelManager"/.test(fs.readFileSync(s.file, 'utf8')));
}

function run(command, args, dir) {
  return new Promise((resolve) => {
    execFile(command, args, { cwd: dir, maxBuffer: 64 << 20 }, (error, stdout) => {
      const status = error ? (typeof error.code === 'number' ? error.code : -1) : 0;
      let trace = null;
      try {
        trace = fs.readFileSync(path.join(dir, 'trace.jsonl'), 'utf8');
      } catch (e) { /* no trace written */ }
      resolve({ status, stdout, trace });
    });
  });
}

function firstDifference(a, b) {
  const x = a.split('\n'), y = b.split('\n');
  for (let i = 0; i < Math.max(x.length, y.length); i++)
    if (x[i] !== y[i]) return `line ${i + 1}:\n  native ${x[i]}\n  web    ${y[i]}`;
  return '';
}

async function compare(level, seed, scratch) {
  const args = ['--headless', '--autoplay', '--scene', String(level.index), '--seed', String(seed),
                '--max-seconds', '600', '--trace', 'trace.jsonl', '--data-dir', '.'];
  const dirs = ['native', 'web'].map((side) => {
    const dir = path.join(scratch, `${level.name}-${seed}-${side}`);
    fs.mkdirSync(dir, { recursive: true });
    return dir;
  });
  const [n, w] = await Promise.all([run(native, args, dirs[0]), run('node', [web, ...args], dirs[1])]);
  const problems = [];
  if (n.status !== w.status) problems.push(`exit status ${n.status} natively, ${w.status} in wasm`);
  if (n.stdout !== w.stdout) problems.push('summary differs:\n' + firstDifference(n.stdout, w.stdout));
  if (n.trace === null || w.trace === null) problems.push('a trace is missing');
  else if (n.trace !== w.trace) problems.push('trace differs at ' + firstDifference(n.trace, w.trace));
  const summary = n.stdout.trim().split('\n').slice(-2).join(', ');
  return { problems, summary };
}

async function main() {
  for (const file of [native, web])
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: build the release and web presets first`);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'hivebreak-parity-'));
  const jobs = [];
  for (const level of levels()) for (const seed of Seeds) jobs.push({ level, seed });
  // Each job runs both programs at once, so half the cores' worth of jobs keeps them all busy.
  const width = Math.max(1, Math.floor((os.availableParallelism ? os.availableParallelism() : os.cpus().length) / 2));
  let passed = 0, failed = 0, next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const { level, seed } = jobs[next++];
      const { problems, summary } = await compare(level, seed, scratch);
      if (problems.length) {
        failed++;
        console.log(`FAIL  ${level.name} seed ${seed}: ${problems.join('; ')}`);
      } else {
        passed++;
        console.log(`ok    ${level.name} seed ${seed}: ${summary}`);
      }
    }
  };
  await Promise.all(Array.from({ length: width }, worker));
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error('autoplay parity: ' + e.message);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
