// The README's picture of the page (run on demand: make screenshot-web): the page in
// headless chromium, opened with a configuration link for a winter evening, the house
// source at 10 F outside and three hours of device time run, saved as a PNG.
//
//   node page_screenshot.mjs --site DIR --out FILE [--chromium /usr/bin/chromium]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { serveFolder, browserOptions } from './web_support.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' },
    out: { type: 'string' },
    chromium: { type: 'string', default: '/usr/bin/chromium' },
  },
});
if (!args.site || !args.out) {
  console.error('usage: node page_screenshot.mjs --site DIR --out FILE [--chromium PATH]');
  process.exit(2);
}

const server = await serveFolder(args.site);
const browser = await chromium.launch(browserOptions(args.chromium));
try {
  const page = await browser.newPage({ viewport: { width: 1480, height: 900 } });
  await page.goto(`${server.url}/?clock=2010-01-18%2018:00&room=68`);
  await page.waitForFunction(() => window.climanova?.ready && window.climanova.framesDrawn > 0);
  await page.evaluate(() => window.climanova.setPaused(true));
  await page.locator('input[name="room-source"][value="house"]').check();
  await page.locator('#house-outdoor').fill('10');
  await page.locator('#house-outdoor').press('Enter');
  await page.locator('#device').focus();
  await page.evaluate(() => window.climanova.tick(3 * 60 * 120));
  await page.locator('#key-help').evaluate((table) => table.closest('details').removeAttribute('open'));
  await page.screenshot({ path: args.out, fullPage: true });
  console.log(`wrote ${args.out}`);
} finally {
  await browser.close();
  server.close();
}
