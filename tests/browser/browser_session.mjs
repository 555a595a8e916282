// What the browser tests share: puppeteer-core and Debian's chromium (or
// the skip, status 77, without them), the list of failures, a server on a
// free loopback port and a headless Chromium with a profile of its own,
// and the end that reports, cleans up and exits.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const CHROMIUM = '/usr/bin/chromium';

let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.log('skipped: puppeteer-core is not installed (npm ci in tests/browser)');
  process.exit(77);
}
if (!existsSync(CHROMIUM)) {
  console.log('skipped: no ' + CHROMIUM);
  process.exit(77);
}

export const failures = [];
export function check(ok, what) {
  if (!ok) failures.push(what);
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
}

// Runs test(url, browser, scratch) against `deckprop serve` on a free
// loopback port and a headless Chromium (its launch options added to the
// shared ones), in a scratch folder removed at the end; then says passed
// or how many failed, and exits 0 or 1.
export async function run_session(deckprop, prefix, launch_options, test) {
  const scratch = mkdtempSync(join(tmpdir(), prefix));
  const server = spawn(deckprop, ['serve', '--listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let browser;
  try {
    const url = await new Promise((resolve, reject) => {
      let seen = '';
      server.stdout.on('data', (b) => {
        seen += b;
        const m = seen.match(/listening on (http:\/\/127\.0\.0\.1:\d+\/)/);
        if (m) resolve(m[1]);
      });
      server.on('exit', () => reject(new Error('the server ended: ' + seen)));
      setTimeout(() => reject(new Error('the server did not start')), 30000);
    });
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
      executablePath: CHROMIUM, headless: false, args, userDataDir: join(scratch, 'profile'),
      ...launch_options,
    });
    await test(url, browser, scratch);
  } catch (e) {
    failures.push(String(e.stack || e));
    console.log('FAIL ' + (e.stack || e));
  } finally {
    if (browser) await browser.close();
    server.kill('SIGTERM');
    rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failures.length === 0 ? 'passed' : failures.length + ' failed');
  process.exit(failures.length === 0 ? 0 : 1);
}
