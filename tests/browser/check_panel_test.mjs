// The serve page's span panel in headless Chromium (Debian's chromium),
// driven by puppeteer-core, against a server this test starts on a free
// loopback port: the panel shows the longest span and verdict that
// `deckprop check --format json` gives for the deck on the form, follows a
// slab typed in, names a refused slab by its field, and logs no error and
// no policy violation.
//
//   node check_panel_test.mjs DECKPROP
// Exit status 0 passed, 1 failed, 77 skipped (no chromium, no puppeteer).
import { execFileSync } from 'node:child_process';
import { check, run_session } from './browser_session.mjs';

const deckprop = process.argv[2];

// The page's default deck, as check's options.
const deck = ['steel', '--t', '1.2', '--w', '600', '--h', '75', '--b0', '200', '--b1', '118',
  '--b2', '58', '--f0', '20', '--d', '25'];
const longest = (slab) => JSON.parse(execFileSync(deckprop,
  ['check', ...deck, '--slab', slab, '--format', 'json'],
  { env: { ...process.env, DECKPROP_CONSOLE: 'utf-8' } })).longest_span_mm;

await run_session(deckprop, 'deckprop-panel-', {}, async (url, browser) => {
  const page = await browser.newPage();
  const errors = [];
  let refused = 0;
  let typing_span = false;  // a span typed in: its refusals and its fault
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    const at = m.location().url || '';
    // The refused slab's requests, which Chromium logs as failed loads.
    if (/status of 400/.test(m.text()) && at.startsWith(url + 'api/check?') && at.includes('slab=-5')) {
      ++refused;
      return;
    }
    if (typing_span && /status of 4(00|22)/.test(m.text()) && at.startsWith(url + 'api/check?')) return;
    errors.push('console: ' + m.text() + ' (' + at + ')');
  });
  page.on('pageerror', (e) => errors.push('page: ' + e.message));
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation',
      (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  await page.goto(url, { waitUntil: 'networkidle0' });
  const verdict = () => page.$eval('#check-result .verdict', (e) => e.textContent).catch(() => '');
  await page.waitForFunction(() => document.querySelector('#check-result .verdict') !== null, { timeout: 30000 });
  const first = await verdict();
  check(first.includes('longest span ' + longest('100') + ' mm'), `the panel's longest span is check's (${first})`);

  await page.$eval('#check-slab', (e) => { e.value = ''; });
  await page.type('#check-slab', '150');
  await page.waitForFunction((want) => {
    const v = document.querySelector('#check-result .verdict');
    return v !== null && v.textContent.includes('longest span ' + want + ' mm');
  }, { timeout: 30000 }, longest('150')).then(() => check(true, 'a slab typed in is checked'),
    () => check(false, 'a slab typed in is checked'));

  await page.$eval('#check-slab', (e) => { e.value = ''; });
  await page.type('#check-slab', '-5');
  await page.waitForFunction(() => document.querySelector('#check-slab-error').textContent !== '', { timeout: 30000 })
    .catch(() => {});
  const error = await page.$eval('#check-slab-error', (e) => e.textContent);
  check(error.includes('not a positive number'), `a refused slab is named by its field (${error})`);
  check(refused > 0, 'the refusal was an answer of the server');

  // A check that faults shows the dialogue's code, not a broken panel.
  await page.$eval('#check-slab', (e) => { e.value = ''; });
  await page.type('#check-slab', '100');
  typing_span = true;
  await page.type('#check-span', '1E30');
  await page.waitForFunction(() => document.querySelector('#check-result').textContent.includes('M6104'), { timeout: 30000 })
    .then(() => check(true, 'a faulting check shows its code'), () => check(false, 'a faulting check shows its code'));
  const violations = await page.evaluate(() => window.violations);
  check(violations.length === 0, 'no policy violations' + (violations.length ? ': ' + violations : ''));
  check(errors.length === 0, 'no errors in the console' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
});
