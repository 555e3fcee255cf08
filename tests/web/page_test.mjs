// The simulator's web page in a real browser: Debian's chromium, headless, driven by
// playwright-core. Loads the page from a local static server, clicks and holds the device's
// keys as a person does, types on the keyboard, reads the LCD through the page's read-out,
// and compares the canvas with the native program's screenshot of the same sequence.
//
//   node page_test.mjs --site DIR --native CLIMANOVA [--chromium /usr/bin/chromium]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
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
  },
});
if (!args.site || !args.native) {
  console.error('usage: node page_test.mjs --site DIR --native CLIMANOVA [--chromium PATH]');
  process.exit(2);
}

// Client points of the device picture: the centres of the keys' hit areas.
const kUp = { x: 561, y: 210 };

let server;
let browser;
let page;
const problems = [];  // console errors and uncaught exceptions of the page

before(async () => {
  server = await serveFolder(args.site);
  browser = await chromium.launch(browserOptions(args.chromium));
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page (a browser context of its own: storage starts empty) with the device
// running, its first frame drawn.
async function openPage(query = '') {
  if (page) await page.close();
  page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return goTo(query);
}

// The same page at an address, as a person types it in or reloads: the storage stays.
async function goTo(query = '') {
  await page.goto(`${server.url}/${query}`);
  await page.waitForFunction(() => window.climanova?.ready && window.climanova.framesDrawn > 0);
  return page;
}

async function lcd() {
  return page.evaluate(() => window.climanova.dump().lcd.text);
}

// Where a client point of the device is on the page.
async function onPage(point) {
  const box = await page.locator('#device').boundingBox();
  return { x: box.x + point.x, y: box.y + point.y };
}

// Runs ticks at once, with the page's timer stopped.
async function ticks(count) {
  await page.evaluate((n) => window.climanova.tick(n), count);
}

test('the page loads, draws the device and shows its first screen', async () => {
  await openPage();
  await page.evaluate(() => window.climanova.setPaused(true));
  await ticks(1);
  const text = await lcd();
  assert.equal(text.main, '6', 'a new unit asks for the month first');
  assert.equal(text.small, '2008');
  assert.match(await page.evaluate(() => window.climanova.segmentMap()), /^[0-9a-f]{40}$/);
});

test('a click on Up raises the flashing month, as on the device', async () => {
  await openPage();
  await page.evaluate(() => window.climanova.setPaused(true));
  await ticks(1);
  const up = await onPage(kUp);
  await page.mouse.click(up.x, up.y);
  await ticks(1);
  assert.equal((await lcd()).main, '7');
});

test('a held key repeats on the device until it is let go', async () => {
  await openPage();
  await page.evaluate(() => window.climanova.setPaused(true));
  await ticks(1);
  const up = await onPage(kUp);
  await page.mouse.move(up.x, up.y);
  await page.mouse.down();
  await ticks(6);  // held for three seconds
  await page.mouse.up();
  await ticks(1);
  const month = Number((await lcd()).main);
  assert.ok(month > 7 || month < 6, `the month repeated past 7, reads ${month}`);
  const after = (await lcd()).main;
  await ticks(4);
  assert.equal((await lcd()).main, after, 'and stops when the key is let go');
});

test('the keyboard works while the device has focus, and only then', async () => {
  await openPage();
  await page.evaluate(() => window.climanova.setPaused(true));
  await ticks(1);
  await page.locator('#device').focus();
  await page.keyboard.press('ArrowUp');
  await ticks(1);
  assert.equal((await lcd()).main, '7', 'the Up arrow is the Up key');
  await page.keyboard.press('KeyU');
  await ticks(1);
  assert.equal((await lcd()).main, '8', 'so is U, which browsers leave alone');
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the arrow did not scroll');

  await page.locator('#speed').focus();
  await page.keyboard.press('ArrowUp');
  await ticks(1);
  assert.equal((await lcd()).main, '8', 'a key in the page\'s own field is not the device\'s');
});

test('the simulator\'s own keys: N runs one tick while paused, + and - change the speed', async () => {
  await openPage();
  await page.locator('#device').focus();
  await page.keyboard.press('KeyP');
  const tick = await page.evaluate(() => window.climanova.dump().tick);
  await page.keyboard.press('KeyN');
  await page.keyboard.press('KeyN');
  assert.equal(await page.evaluate(() => window.climanova.dump().tick), tick + 2);
  assert.equal(await page.locator('#speed').inputValue(), '1');
  await page.keyboard.press('Equal');
  await page.keyboard.press('NumpadAdd');
  assert.equal(await page.locator('#speed').inputValue(), '5', '1x, 2x, then 5x');
  await page.keyboard.press('Minus');
  assert.equal(await page.locator('#speed').inputValue(), '2');
  await page.keyboard.press('KeyP');
  await page.keyboard.press('KeyN');  // running: N does nothing
  assert.equal(await page.locator('#state').textContent(), 'Running at 2x');
});

test('the canvas equals the native screenshot of the same sequence, pixel for pixel', async () => {
  await openPage();
  await page.evaluate(() => window.climanova.setPaused(true));
  const startTick = await page.evaluate(() => window.climanova.dump().tick);
  const up = await onPage(kUp);
  await page.mouse.click(up.x, up.y);
  await ticks(5);
  // The same on the native program: the ticks the page had run, the click, five ticks.
  const work = mkdtempSync(join(tmpdir(), 'climanova-web-'));
  try {
    const scenario = join(work, 'same.yaml');
    const shot = join(work, 'native.png');
    writeFileSync(scenario, `steps:\n  - ticks: ${startTick}\n  - click: up\n  - ticks: 5\n` +
                                `  - screenshot: ${shot}\n`);
    const run = spawnSync(args.native, ['--headless', '--scenario', scenario], {
      encoding: 'utf8', env: { ...process.env, DISPLAY: '' } });
    assert.equal(run.status, 0, run.stderr);
    const png = readFileSync(shot).toString('base64');
    const differing = await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                             { colorSpaceConversion: 'none' });
      const offscreen = new OffscreenCanvas(bitmap.width, bitmap.height);
      const drawn = offscreen.getContext('2d');
      drawn.drawImage(bitmap, 0, 0);
      const native = drawn.getImageData(0, 0, bitmap.width, bitmap.height);
      const canvas = document.getElementById('device');
      const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      if (native.width !== shown.width || native.height !== shown.height)
        return `a ${native.width} x ${native.height} picture against the canvas's ` +
               `${shown.width} x ${shown.height}`;
      let count = 0;
      for (let i = 0; i < shown.data.length; ++i)
        if (shown.data[i] !== native.data[i]) ++count;
      return count;
    }, png);
    assert.equal(differing, 0, `colour values that differ: ${differing}`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

// The native program's run of a scenario file: its exit status, dumps and messages.
function runNative(file, work) {
  const run = spawnSync(args.native, ['--headless', '--scenario', file], {
    encoding: 'utf8', cwd: work, env: { ...process.env, DISPLAY: '' } });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// Pastes a scenario into the page's box and runs it; returns the outcome the page shows.
async function runInPage(text) {
  await page.locator('#scenario-text').fill(text);
  await page.locator('#scenario-run').click();
  return {
    summary: await page.locator('#scenario-results .outcome').textContent(),
    steps: await page.locator('#scenario-results li').count(),
    output: (await page.locator('#scenario-results pre.output').allTextContents()).join('\n'),
    failures: (await page.locator('#scenario-results pre.failure').allTextContents()).join('\n'),
    pictures: await page.locator('#scenario-results li img').count(),
  };
}

test('a scenario pasted into the page runs as the headless runner runs it', async () => {
  await openPage();
  const file = new URL('../../scenarios/temporary-override.yaml', import.meta.url).pathname;
  const text = readFileSync(file, 'utf8');
  const shown = await runInPage(text);
  const work = mkdtempSync(join(tmpdir(), 'climanova-web-'));
  try {
    const native = runNative(file, work);
    assert.equal(native.status, 0, native.err);
    assert.match(shown.summary, /^Passed/);
    assert.equal(shown.output, native.out.trimEnd(), 'the same dumps');
    assert.equal(shown.pictures, (text.match(/- screenshot:/g) ?? []).length);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  assert.equal(await page.evaluate(() => window.climanova.dump().hold.type), 0,
               'the page\'s device is where the scenario left it');
});

test('a scenario that fails or cannot be read says so as the headless runner does', async () => {
  await openPage();
  const work = mkdtempSync(join(tmpdir(), 'climanova-web-'));
  try {
    const cases = [
      'steps:\n  - ticks: 1\n  - expect: {ui.homeMode: 4}\n  - dump:\n',
      'steps:\n  - ticks: 1\n  - clik: up\n',
      'steps:\n  - expect-lcd: {shows: [On]}\n',
      // The reader's limits: one document, 100000 steps, 4 MiB.
      'steps:\n  - dump:\n---\nsteps:\n  - dump:\n',
      `steps: [${'dump: ,'.repeat(100001)}]\n`,
      `steps: []\n${'#'.repeat(4 << 20)}\n`,
    ];
    for (const text of cases) {
      const file = join(work, 'scenario.yaml');
      writeFileSync(file, text);
      const native = runNative(file, work);
      const shown = await runInPage(text);
      assert.notEqual(native.status, 0);
      assert.equal(shown.failures, native.err.trimEnd().replaceAll(file, 'scenario.yaml'),
                   text.slice(0, 80));
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

// What the equipment panel shows, read from the page as a person reads it.
async function relayRows() {
  return page.locator('#relays tbody tr').evaluateAll((rows) =>
    rows.map((row) => ({ role: row.cells[1].textContent, state: row.cells[2].textContent })));
}

async function heatRelay() {
  const heat = (await relayRows()).find((row) => row.role === 'heat stage 1');
  assert.ok(heat, 'the panel names the furnace\'s relay');
  return heat.state;
}

test('a link configures the device, and the panel shows its relays and the room cooling', async () => {
  // Monday 6 PM in January: the factory schedule heats to 70 F; the room starts at 75 F.
  await openPage('?parameters=35:1&clock=2010-01-18%2018:00&room=75');
  await page.evaluate(() => window.climanova.setPaused(true));
  await ticks(120);  // a minute: the sensor has been read
  assert.equal(await page.evaluate(() => window.climanova.dump().roomTemp), 75 * 256,
               'the room of the link');
  assert.match(await page.locator('#date-time').textContent(), /^Mon 18 Jan 2010 6:0[01] PM$/);
  assert.equal(await page.locator('#equipment-type').textContent(), '1');
  assert.equal(await page.locator('#room-source').textContent(), 'manual');
  assert.equal((await relayRows()).length, 7);
  assert.equal(await heatRelay(), 'off', 'the room is warm enough');

  // The house at 75 F, 10 below outside: it cools, and the furnace starts.
  await page.locator('input[name="room-source"][value="house"]').check();
  await page.locator('#house-outdoor').fill('-10');
  await page.locator('#house-outdoor').press('Enter');
  await page.locator('#device').focus();  // the field is left, as a person moves on
  assert.equal(await page.locator('#room-source').textContent(), 'house');
  assert.equal(await page.locator('[data-shown="outdoor"]').first().textContent(), '-10.0 F');
  await ticks(120 * 60);  // an hour of device time
  assert.equal(await heatRelay(), 'on');
  assert.match(await page.locator('#running').textContent(), /heating/);
  const chartInk = await page.evaluate(() => {
    const chart = document.getElementById('chart');
    const pixels = chart.getContext('2d').getImageData(0, 0, chart.width, chart.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  });
  assert.ok(chartInk > 4, `the core drew the chart (${chartInk} colours)`);
});

test('a room change from the panel reaches the device, and a refused one says why', async () => {
  await openPage();
  await page.evaluate(() => window.climanova.setPaused(true));
  await page.locator('input[name="room-source"][value="manual"]').check();
  await page.locator('#room-manual').fill('80.5');
  await page.locator('#room-manual').press('Enter');
  await ticks(120);
  assert.equal(await page.evaluate(() => window.climanova.dump().roomTemp), 80.5 * 256);
  assert.equal(await page.locator('#room-message').textContent(), '');

  await page.locator('#house-ua').fill('0');
  await page.locator('#house-ua').press('Enter');
  assert.equal(await page.locator('#room-message').textContent(),
               'room ua wants BTU/h per F from 1 to 100000, not \'0\'');
});

test('a bad link shows the reader\'s message and the device starts new', async () => {
  const cases = [
    ['?parameters=35:300', 'the address: parameter 35 wants a whole number from 0 to 255, not \'300\''],
    ['?clock=2010-01-18', 'the address: clock wants "YYYY-MM-DD HH:MM", not \'2010-01-18\''],
    ['?room=72.5&colour=red', 'the address: unknown key \'colour\' in device; device takes parameters, clock and room'],
  ];
  for (const [query, message] of cases) {
    await openPage(query);
    await page.evaluate(() => window.climanova.setPaused(true));
    await ticks(1);
    assert.equal(await page.locator('#notices').textContent(), `${message}; the device starts new`);
    assert.equal((await lcd()).main, '6', 'a new unit asks for the month');
  }
});

test('the device\'s memory is kept in the browser only when asked, and forgotten', async () => {
  const kept = () => page.evaluate(() => ({ ...localStorage }));
  await openPage('?parameters=35:5');
  assert.equal(await page.locator('#equipment-type').textContent(), '5');
  await ticks(200);
  assert.deepEqual(await kept(), {}, 'nothing is stored without opting in');

  await page.locator('#keep-memory').check();
  assert.equal((await kept())['climanova.keep-memory'], 'yes');
  await goTo();  // the same browser, without the link
  assert.equal(await page.locator('#equipment-type').textContent(), '5', 'the kept memory loaded');
  assert.ok(await page.locator('#keep-memory').isChecked());

  // A link wins over the kept memory, says so, and leaves it as it was. The loaded device
  // saves its store again once started, so it settles, stopped, before the memory is read.
  await page.evaluate(() => window.climanova.setPaused(true));
  await ticks(200);
  const before = await kept();
  await goTo('?parameters=35:2');
  assert.equal(await page.locator('#equipment-type').textContent(), '2');
  assert.match(await page.locator('#notices').textContent(), /was not loaded and stays as it was/);
  assert.ok(!(await page.locator('#keep-memory').isChecked()));
  await ticks(200);
  assert.deepEqual(await kept(), before);

  // A damaged image is refused with the core's reason; the device starts new.
  await page.evaluate(() => localStorage.setItem('climanova.memory', btoa('not a device')));
  await goTo();
  assert.match(await page.locator('#notices').textContent(),
               /^The memory kept in this browser is not a .* device file .*; the device starts new$/);
  assert.equal(await page.locator('#equipment-type').textContent(), '1');

  await page.locator('#forget-memory').click();
  assert.deepEqual(await kept(), {}, 'Forget clears it');
  assert.ok(!(await page.locator('#keep-memory').isChecked()));
  await goTo();
  assert.equal(await page.locator('#equipment-type').textContent(), '1');
});

test('nothing went wrong on the page', () => {
  assert.deepEqual(problems, []);
});
