// Benchmark (run on demand, never a test): ticks per second of the core in WebAssembly in
// Debian's chromium against the same core run natively, in one run, side by side.
//
//   node bench_page.mjs --site DIR --native CLIMANOVA [--ticks N]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { serveFolder, browserOptions } from './web_support.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' },
    native: { type: 'string' },
    chromium: { type: 'string', default: '/usr/bin/chromium' },
    ticks: { type: 'string', default: '20000000' },
  },
});
if (!args.site || !args.native) {
  console.error('usage: node bench_page.mjs --site DIR --native CLIMANOVA [--ticks N]');
  process.exit(2);
}
const ticks = Number(args.ticks);

// The page: the same number of ticks at once, with its timer stopped; best of three.
const server = await serveFolder(args.site);
const browser = await chromium.launch(browserOptions(args.chromium));
const page = await browser.newPage();
await page.goto(`${server.url}/`);
await page.waitForFunction(() => window.climanova?.ready);
let pageSeconds = Infinity;
for (let round = 0; round < 3; ++round) {
  const ms = await page.evaluate((n) => {
    window.climanova.setPaused(true);
    const start = performance.now();
    window.climanova.tick(n);
    return performance.now() - start;
  }, ticks);
  pageSeconds = Math.min(pageSeconds, ms / 1000);
}
await browser.close();
server.close();

// Natively: a scenario of the same ticks, less the same scenario with none (the start-up).
const work = mkdtempSync(join(tmpdir(), 'climanova-bench-'));
function nativeSeconds(count) {
  const file = join(work, `ticks-${count}.yaml`);
  writeFileSync(file, `steps:\n  - ticks: ${count}\n`);
  let best = Infinity;
  for (let round = 0; round < 3; ++round) {
    const start = process.hrtime.bigint();
    const run = spawnSync(args.native, ['--headless', '--scenario', file]);
    if (run.status !== 0) throw new Error(`the native program failed: ${run.stderr}`);
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  }
  return best;
}
const native = nativeSeconds(ticks) - nativeSeconds(0);
rmSync(work, { recursive: true, force: true });

const rate = (seconds) => (ticks / seconds / 1e6).toFixed(1).padStart(6);
console.log(`ticks run:              ${ticks}`);
console.log(`native:                 ${rate(native)} M ticks/s`);
console.log(`WebAssembly (chromium): ${rate(pageSeconds)} M ticks/s`);
console.log(`WebAssembly / native:   ${(native / pageSeconds).toFixed(2)}`);
