// deckprop serve's page in headless Chromium (Debian's chromium), driven by
// puppeteer-core, against a server this test starts on a free loopback
// port: the worked profile typed in gives calc's figures and a drawing
// whose plate is where the geometry puts it; a profile with H = 0 is
// refused by H; a table uploaded gives table's rows, failing ones marked, and
// downloads as table's CSV; the report page's inline style is allowed; no
// errors in the console and no policy violations.
//
//   node serve_page_test.mjs DECKPROP
// Exit status 0 passed, 1 failed, 77 skipped (no chromium, no puppeteer).
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { check_drawing_layouts } from './drawing_layout.mjs';

const CHROMIUM = '/usr/bin/chromium';
const deckprop = process.argv[2];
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

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
}

// The worked profile, as typed and as calc's options.
const worked = { t: '1.2', w: '600', h: '75', b0: '200', b1: '118', b2: '58', f0: '20', d: '25' };
const options = (p) => Object.entries(p).flatMap(([k, v]) => ['--' + k, v]);
const calc = (format, p = worked) =>
  execFileSync(deckprop, ['calc', 'steel', ...options(p), '--format', format]);

// An 8-bit RGB or RGBA PNG's pixels (Chromium's screenshots).
function decode_png(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (v + predicted) & 0xff;
    }
  }
  return (x, y) => {
    const i = Math.round(y) * stride + Math.round(x) * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  };
}

const near = (rgb, hex) => {
  const want = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return rgb.every((v, i) => Math.abs(v - want[i]) <= 40);
};

// Every number of calc's object, by its path: "per_pitch.full_section.IX_cm4".
function leaves(object, path = [], into = {}) {
  for (const [k, v] of Object.entries(object)) {
    if (typeof v === 'object' && v !== null) leaves(v, path.concat(k), into);
    else if (typeof v === 'number') into[path.concat(k).join('.')] = String(v);
  }
  return into;
}

const scratch = mkdtempSync(join(tmpdir(), 'deckprop-browser-'));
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
    executablePath: CHROMIUM, headless: false, args,
    userDataDir: join(scratch, 'profile'),
    defaultViewport: { width: 1280, height: 2400, deviceScaleFactor: 2 },
  });
  const page = await browser.newPage();
  const errors = [];
  // While a faulting or unreadable profile is typed in, the API answers 422
  // and 400, which Chromium logs as failed loads; nothing else may be
  // logged as an error.
  let refusals_expected = false, refusals = 0;
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    const at = m.location().url || '';
    if (refusals_expected && /status of (400|422)/.test(m.text()) &&
        (at.startsWith(url + 'api/calc?') || at.startsWith(url + 'api/drawing.svg?'))) {
      ++refusals;
      return;
    }
    errors.push('console: ' + m.text() + ' (' + at + ')');
  });
  page.on('pageerror', (e) => errors.push('page: ' + e.message));
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  page.on('response', (r) => { if (!r.url().startsWith(url)) errors.push('outside: ' + r.url()); });
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation',
      (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  await page.goto(url, { waitUntil: 'networkidle0' });
  await page.waitForFunction(() => document.querySelectorAll('#grade option').length > 0);
  check(await page.$eval('label[for="t"]', (e) => e.textContent) === '板厚 t(mm)', 'Japanese labels by default');
  const grade_shown = () => page.$eval('#grade-field', (e) => getComputedStyle(e).display !== 'none');
  check(!(await grade_shown()), 'no grade for the steel deck');
  await page.select('#family', 'coated');
  check(await grade_shown(), 'the grade list for the coated deck');
  await page.select('#family', 'steel');

  // The worked profile, typed with the keyboard field after field.
  async function type_profile(p) {
    for (const [id, value] of Object.entries(p)) {
      await page.focus('#' + id);
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.type(value);
    }
  }
  // While the profile is typed, a half-typed one (W = 6 under B0 = 200)
  // may be asked for and refused; the page's answer to the whole one is
  // what counts.
  refusals_expected = true;
  await page.$eval('#t', (e) => { e.value = ''; });
  await type_profile(worked);
  await page.waitForFunction(() => {
    const h = document.querySelector('[data-key="input.H_mm"]');
    const t = document.querySelector('[data-key="input.t_mm"]');
    return h && t && h.textContent === '75' && t.textContent === '1.2' &&
      document.querySelector('#drawing svg');
  }, { timeout: 30000 });
  await page.waitForNetworkIdle({ idleTime: 300, timeout: 30000 }).catch(() => {});
  refusals_expected = false;
  refusals = 0;
  const expected = leaves(JSON.parse(calc('json')));
  const shown = await page.$$eval('[data-key]', (cells) =>
    Object.fromEntries(cells.map((c) => [c.dataset.key, c.textContent])));
  const differing = Object.keys(expected).filter((k) => shown[k] !== expected[k]);
  check(Object.keys(expected).length > 40 && differing.length === 0,
    `the page shows calc's ${Object.keys(expected).length} figures` +
    (differing.length ? ': differ ' + differing.slice(0, 5).join(', ') : ''));

  // The plate where the geometry puts it: the top flanges between the
  // grooves' upper edges and the pitch's ends, the bottom flange under the
  // groove, each at its mid-thickness; the groove itself background.
  const H = 75, t = 1.2, B0 = 200, B1 = 118;
  const top_x = (B1 / 2 + B0 / 2) / 2;
  const samples = [
    { x: -top_x, y: -H + t / 2, colour: '#1f4e79', what: 'left top flange' },
    { x: top_x, y: -H + t / 2, colour: '#1f4e79', what: 'right top flange' },
    { x: 0, y: -t / 2, colour: '#1f4e79', what: 'bottom flange' },
    { x: 0, y: -H / 4, colour: '#ffffff', what: 'inside the groove' },
    { x: top_x, y: -H / 2, colour: '#ffffff', what: 'under the rib' },
  ];
  // The page settles first (the last answer in, its layout done); a
  // screenshot taken while it moved is taken again.
  let seen = [];
  for (let attempt = 0; attempt < 5; ++attempt) {
    await page.waitForNetworkIdle({ idleTime: 300, timeout: 30000 }).catch(() => {});
    const points = await page.$eval('#drawing svg', (svg, samples) => {
      const m = svg.getScreenCTM();
      return samples.map((s) => {
        const p = new DOMPoint(s.x, s.y).matrixTransform(m);
        return { x: p.x + window.scrollX, y: p.y + window.scrollY };
      });
    }, samples);
    const pixel = decode_png(await page.screenshot({ fullPage: true }));
    seen = points.map((p) => pixel(p.x * 2, p.y * 2));
    if (seen.every((rgb) => rgb[0] !== undefined)) break;
  }
  samples.forEach((s, i) => {
    check(near(seen[i], s.colour), `${s.what} is ${s.colour} (seen ${seen[i]})`);
  });

  // The downloads: calc's CSV and JSON, byte for byte.
  const cdp = await page.createCDPSession();
  const downloads = join(scratch, 'downloads');
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  async function download(selector, name) {
    await page.click(selector);
    for (let i = 0; i < 300 && !existsSync(join(downloads, name)); ++i) {
      await new Promise((r) => setTimeout(r, 100));
    }
    await new Promise((r) => setTimeout(r, 200));
    return existsSync(join(downloads, name)) ? readFileSync(join(downloads, name)) : Buffer.alloc(0);
  }
  check((await download('#download-csv', 'deck.csv')).equals(calc('csv')), "the CSV download is calc's CSV");
  check((await download('#download-json', 'deck.json')).equals(calc('json')), "the JSON download is calc's JSON");

  // A profile that is no deck: the refusal by H.
  refusals_expected = true;
  await type_profile({ h: '0' });
  await page.waitForFunction(() => document.querySelector('#h-error').textContent !== '', { timeout: 30000 });
  const fault = await page.$eval('#h-error', (e) => e.textContent);
  check(fault === 'INPUT: H must be more than 0', `H = 0 is refused by H: "${fault}"`);
  check(await page.$eval('#h', (e) => e.getAttribute('aria-invalid')) === 'true', 'H is marked invalid');
  check(await page.$eval('#figures', (e) => e.children.length) === 0, 'no figures for a refused profile');
  // An unreadable one: the message calc gives, by its field.
  await type_profile({ h: '75', b1: '1..2' });
  await page.waitForFunction(() => document.querySelector('#b1-error').textContent !== '', { timeout: 30000 });
  check((await page.$eval('#b1-error', (e) => e.textContent)).includes("'1..2' is not a number"), 'B1 = 1..2 shows calc\'s message by B1');
  check(await page.$eval('#h-error', (e) => e.textContent) === '', 'the refusal by H is gone');
  await type_profile({ b1: '118' });
  await page.waitForFunction(() => document.querySelector('#b1-error').textContent === '' &&
    document.querySelector('[data-key="input.B1_mm"]'), { timeout: 30000 });
  refusals_expected = false;
  check(refusals > 0, `the refusals were answered 400 and 422 (${refusals} logged)`);

  // A table: table's rows, the failing ones marked, and its CSV download.
  const table = 'family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\r\n' +
    'steel,DP-75,DECK,1.2,600,75,200,118,58,20,25,\r\n' +
    'coated,SAMPLE,KEYS,1.2,600,75,200,118,58,20,25,ZPK80\r\n' +
    'steel,FAULT,DECK,1.2,600,0,200,118,58,20,25,\r\n' +
    'steel,BAD,DECK,x,600,75,200,118,58,20,25,\r\n';
  const table_file = join(scratch, 'decks.csv');
  writeFileSync(table_file, table);
  // Rows fail: table's status is 1.
  const expected_table = spawnSync(deckprop, ['table', table_file]).stdout.toString()
    .replaceAll(table_file + ':', 'table.csv:');
  const input = await page.$('#table-file');
  await input.uploadFile(table_file);
  await page.waitForFunction(() => document.querySelectorAll('#table-result tbody tr').length === 4, { timeout: 30000 });
  const marked = await page.$$eval('#table-result tbody tr', (rows) => rows.map((r) => r.classList.contains('failed')));
  check(JSON.stringify(marked) === '[false,false,true,true]', `the failing rows are marked (${marked})`);
  const ix = await page.$$eval('#table-result tbody tr:first-child td', (cells) => cells.map((c) => c.textContent));
  const header = expected_table.replace(/^\uFEFF/, '').split('\r\n')[0].split(',');
  const first = expected_table.split('\r\n')[1].split(',');
  const column = header.indexOf('IX_cm4');
  check(ix[column + 1] === first[column], `the first row's IX is table's (${ix[column + 1]})`);
  const got = await download('#download-table', 'decks.csv');
  check(got.toString() === expected_table, "the table's CSV download is table's CSV");

  // English, cheaply.
  await page.click('#language');
  check(await page.$eval('label[for="t"]', (e) => e.textContent) === 'Plate thickness t (mm)', 'English labels after the toggle');

  // The drawings' layouts, in the same browser.
  await check_drawing_layouts(browser, deckprop, check);

  // The report page: its inline style allowed by the policy's hash.
  const report = await browser.newPage();
  report.on('console', (m) => { if (m.type() === 'error') errors.push('report console: ' + m.text()); });
  await report.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation',
      (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  const q = new URLSearchParams({ family: 'steel', ...worked }).toString();
  await report.goto(url + 'api/report.html?' + q, { waitUntil: 'load' });
  const collapse = await report.$eval('table', (e) => getComputedStyle(e).borderCollapse);
  check(collapse === 'collapse', `the report's style sheet applies (${collapse})`);
  const report_violations = await report.evaluate(() => window.violations);
  check(report_violations.length === 0, 'no policy violations on the report' +
    (report_violations.length ? ': ' + report_violations : ''));
  const violations = [...(await page.evaluate(() => window.violations))];
  check(violations.length === 0, 'no policy violations on the page' + (violations.length ? ': ' + violations : ''));
  check(errors.length === 0, 'no errors in the console' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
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
