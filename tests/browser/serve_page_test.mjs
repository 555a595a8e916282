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
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { check_drawing_layouts } from './drawing_layout.mjs';
import { check, run_session } from './browser_session.mjs';

const deckprop = process.argv[2];

// The worked profile, as typed and as calc's options.
const worked = { t: '1.2', w: '600', h: '75', b0: '200', b1: '118', b2: '58', f0: '20', d: '25' };
const named = { name: 'SD-75', ...worked };
const options = (p) => Object.entries(p).flatMap(([k, v]) => ['--' + k, v]);
const calc = (format, p = named) =>
  execFileSync(deckprop, ['calc', 'steel', ...options(p), '--format', format]);

// The calculation sheet's text of each figure, by name, as the HTML sheet
// prints it (its Fw.d field), with the leading zero the page writes.
function sheet_texts(p = named) {
  const page = calc('html', p).toString();
  const out = {};
  for (const m of page.matchAll(/data-(?:figure|extra)="([^"]+)">([^<]*)</g)) {
    out[m[1]] = m[2].replace(/^(-?)\./, '$10.');
  }
  return out;
}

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

const viewport = { defaultViewport: { width: 1280, height: 2400, deviceScaleFactor: 2 } };
await run_session(deckprop, 'deckprop-browser-', viewport, async (url, browser, scratch) => {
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
        (at.startsWith(url + 'api/figures?') || at.startsWith(url + 'api/drawing.svg?') ||
         at.startsWith(url + 'api/check?'))) {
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
  await type_profile(named);
  // The page's answer to the whole profile: its address names all of it.
  const settled = async () => {
    await page.waitForFunction(() => {
      const h = document.querySelector('[data-key="input.H_mm"]');
      const t = document.querySelector('[data-key="input.t_mm"]');
      return h && t && h.textContent === '75.00' && t.textContent === '1.20' &&
        document.querySelector('#drawing svg') && location.search.includes('name=SD-75');
    }, { timeout: 30000 });
    await page.waitForNetworkIdle({ idleTime: 300, timeout: 30000 }).catch(() => {});
  };
  await settled();
  refusals_expected = false;
  refusals = 0;
  // Every figure of calc's JSON is shown, rounded as the sheet prints it,
  // its full value a hover away; each row with its label, unit and meaning.
  const expected = leaves(JSON.parse(calc('json')));
  const sheet = sheet_texts();
  const shown_cells = () => page.$$eval('[data-key]', (cells) => cells.map((c) => ({
    key: c.dataset.key, figure: c.dataset.figure, text: c.textContent, full: c.title,
    row: [...c.parentElement.children].map((e) => e.textContent) })));
  const cells = await shown_cells();
  const by_key = Object.fromEntries(cells.map((c) => [c.key, c]));
  const missing = Object.keys(expected).filter((k) => !by_key[k]);
  const unrounded = cells.filter((c) => sheet[c.figure] === undefined || c.text !== sheet[c.figure]);
  const unfull = cells.filter((c) => expected[c.key] !== undefined && c.full !== expected[c.key]);
  check(Object.keys(expected).length > 40 && missing.length === 0 && unrounded.length === 0 &&
    unfull.length === 0,
    `the page shows calc's ${Object.keys(expected).length} figures as the sheet rounds them` +
    (missing.length ? '; missing ' + missing.slice(0, 5).join(', ') : '') +
    (unrounded.length ? '; rounded otherwise ' + unrounded.slice(0, 5).map((c) => c.figure + ' ' + c.text + ' vs ' + sheet[c.figure]).join(', ') : '') +
    (unfull.length ? '; full value differs ' + unfull.slice(0, 5).map((c) => c.key).join(', ') : ''));
  const units = new Set(['mm', 'cm', 'cm2', 'cm3', 'cm4', 'DEG', '-']);
  const unlabelled = cells.filter((c) => c.row[0] === '' || !units.has(c.row[c.row.length - 2]));
  check(unlabelled.length === 0, 'every figure has its label and unit' +
    (unlabelled.length ? ': not ' + unlabelled.slice(0, 3).map((c) => c.row.join('|')).join('; ') : ''));
  const ix_row = by_key['per_pitch.full_section.IX_cm4'].row;
  check(ix_row[0] === 'IX' && ix_row[3] === 'cm4' && ix_row[4] === '図心軸まわりの断面二次モーメント',
    `IX is labelled, with its unit and the glossary's meaning (${ix_row.join('|')})`);

  // The address reproduces the deck in a fresh browser profile; a reload
  // keeps it; the browser remembers the last deck without the address.
  const figures_of = async (p) => JSON.stringify(await p.$$eval('[data-key]', (c) =>
    c.map((e) => e.dataset.key + '=' + e.textContent)));
  const here = await figures_of(page);
  const address = page.url();
  check(address.includes('b1=118') && address.includes('name=SD-75'), `the address holds the deck (${address})`);
  const fresh_context = await browser.createBrowserContext();
  const fresh = await fresh_context.newPage();
  await fresh.goto(address, { waitUntil: 'networkidle0' });
  await fresh.waitForSelector('[data-key="input.B1_mm"]');
  check(await figures_of(fresh) === here, 'the address opened in a fresh browser shows the same figures');
  await fresh.goto(url, { waitUntil: 'networkidle0' });
  await fresh.waitForSelector('[data-key="input.B1_mm"]');
  check(await fresh.$eval('#name', (e) => e.value) === 'SD-75', 'the fresh browser remembers the deck it was shown');
  // At a phone's width nothing scrolls sideways.
  await fresh.setViewport({ width: 360, height: 740 });
  await fresh.waitForNetworkIdle({ idleTime: 200, timeout: 30000 }).catch(() => {});
  const widths = await fresh.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  check(widths[0] <= widths[1], `no horizontal scroll at 360 px (${widths[0]} <= ${widths[1]})`);
  await fresh_context.close();
  await page.reload({ waitUntil: 'networkidle0' });
  await page.waitForSelector('[data-key="input.B1_mm"]');
  check(await figures_of(page) === here && await page.$eval('#b1', (e) => e.value) === '118',
    'a reload keeps the deck');

  // A slow answer to an older deck does not replace the newer drawing: the
  // drawing of B0 = 201 is held back until the one of B0 = 200 is shown.
  await page.setRequestInterception(true);
  let held = null, sent = null;
  const held_sent = new Promise((resolve) => { sent = resolve; });
  const hold = (r) => {
    if (r.isInterceptResolutionHandled()) return;
    if (r.url().includes('/api/drawing.svg?') && r.url().includes('b0=201')) {
      held = r;
      sent();
    } else {
      r.continue();
    }
  };
  page.on('request', hold);
  const answered = Number(await page.evaluate(() => document.body.dataset.answered));
  await type_profile({ b0: '201' });
  await held_sent;
  await type_profile({ b0: '200' });
  // The page's answer to B0 = 200, asked after the held one, is in.
  await page.waitForFunction((a) => Number(document.body.dataset.answered) > a + 1 &&
    [...document.querySelectorAll('#drawing svg text')].some((e) => e.textContent === 'B0 200.00'),
  { timeout: 30000 }, answered);
  await held.continue();
  await new Promise((r) => setTimeout(r, 500));
  await page.waitForNetworkIdle({ idleTime: 300, timeout: 30000 }).catch(() => {});
  const b0_drawn = await page.$$eval('#drawing svg text', (t) => t.map((e) => e.textContent).filter((x) => x.startsWith('B0 ')));
  check(JSON.stringify(b0_drawn) === '["B0 200.00"]', `a slow old drawing does not replace the newer one (${b0_drawn})`);
  page.off('request', hold);
  await page.setRequestInterception(false);

  // Printed, the page is the figures and the drawing, not the form.
  await page.emulateMediaType('print');
  const printed = await page.evaluate(() => ['deck', 'figures', 'drawing', 'table-section'].map(
    (id) => getComputedStyle(document.getElementById(id)).display !== 'none'));
  await page.emulateMediaType('screen');
  check(JSON.stringify(printed) === '[false,true,true,false]',
    `printing shows the figures and the drawing without the form (${printed})`);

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
  // Downloads under the deck's name and thickness.
  check((await download('#download-csv', 'SD-75_t1.2.csv')).equals(calc('csv')), "the CSV download is calc's CSV");
  check((await download('#download-json', 'SD-75_t1.2.json')).equals(calc('json')), "the JSON download is calc's JSON");
  const drawn = execFileSync(deckprop, ['draw', 'steel', ...options(named)]);
  check((await download('#download-svg', 'SD-75_t1.2.svg')).equals(drawn), "the drawing's download is draw's SVG");
  check((await download('#download-report', 'SD-75_t1.2-sheet.html')).toString().includes('data-title="PROJECT"'),
    'the calculation sheet downloads');
  // The drawing for CAD is draw's DXF of the pitch shown; the Excel
  // download a workbook (a zip; its parts carry the time it was made).
  const dxf = execFileSync(deckprop, ['draw', 'steel', ...options(named), '--format', 'dxf']);
  check((await download('#download-dxf', 'SD-75_t1.2.dxf')).equals(dxf), "the DXF download is draw's DXF");
  const book = await download('#download-xlsx', 'SD-75_t1.2.xlsx');
  check(book.subarray(0, 4).equals(Buffer.from([0x50, 0x4b, 3, 4])), 'the Excel download is a workbook');

  // A profile that is no deck: the refusal by H.
  refusals_expected = true;
  await type_profile({ h: '0' });
  await page.waitForFunction(() => document.querySelector('#h-error').textContent !== '', { timeout: 30000 });
  const fault = await page.$eval('#h-error', (e) => e.textContent);
  // In the page's language, naming the field by its label, with the code.
  check(fault === '高さ H: H は 0 より大きくしてください (INPUT)', `H = 0 is refused by H in Japanese: "${fault}"`);
  check(await page.$eval('#h', (e) => e.getAttribute('aria-invalid')) === 'true', 'H is marked invalid');
  check(await page.$eval('#figures', (e) => e.children.length) === 0, 'no figures for a refused profile');
  // An unreadable one: the message calc gives, by its field.
  await type_profile({ h: '75', b1: '1..2' });
  await page.waitForFunction(() => document.querySelector('#b1-error').textContent !== '', { timeout: 30000 });
  const unreadable = await page.$eval('#b1-error', (e) => e.textContent);
  check(unreadable.startsWith('板幅（溝上）B1: 「1..2」は数値ではありません (F6'),
    `B1 = 1..2 is refused by B1's label, quoted, with its code: "${unreadable}"`);
  check(await page.$eval('#h-error', (e) => e.textContent) === '', 'the refusal by H is gone');
  await type_profile({ b1: '118' });
  await page.waitForFunction(() => document.querySelector('#b1-error').textContent === '' &&
    document.querySelector('[data-key="input.B1_mm"]'), { timeout: 30000 });
  // Every refusal in Japanese, as the server words it: a name that code
  // page 932 cannot hold.
  await type_profile({ name: '\u{1F600}' });
  await page.waitForFunction(() => document.querySelector('#name-error').textContent !== '', { timeout: 30000 });
  const unheld = await page.$eval('#name-error', (e) => e.textContent);
  check(unheld === 'デッキの種類: コードページ932で表せる UTF-8 の文字ではありません (INPUT)',
    `a name code page 932 cannot hold is refused in Japanese: "${unheld}"`);
  await type_profile({ name: 'SD-75' });
  await page.waitForFunction(() => document.querySelector('#name-error').textContent === '' &&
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
  check(ix[column + 2] === first[column], `the first row's IX is table's (${ix[column + 2]})`);
  const titles = await page.$$eval('#table-result thead th', (cells) => cells.map((c) => c.textContent));
  check(titles[column + 2] === 'IX (cm4)' && titles.includes('ZX top (cm3)') && titles.includes('T (mm)'),
    `the table's columns are the report's labels with units (${titles.slice(column + 2, column + 6)})`);
  // A failing row's message beside it, in Japanese, with the row as typed.
  const beside = await page.$$eval('#table-result tbody tr.failed td.row-error', (cells) => cells.map((c) => c.textContent));
  check(beside.length === 2 && beside[0] === 'table.csv:4: column H: H は 0 より大きくしてください (INPUT): ' +
    'steel,FAULT,DECK,1.2,600,0,200,118,58,20,25,' && beside[1].includes('「x」は数値ではありません (F6103): steel,BAD,DECK,x,'),
    `the failing rows' messages are beside them with the rows as typed (${beside})`);
  // The header stays in view as a long table scrolls.
  check(await page.$eval('#table-result thead th', (e) => getComputedStyle(e).position) === 'sticky',
    "the table's header is fixed");
  const got = await download('#download-table', 'decks-results.csv');
  check(got.toString() === expected_table, "the table's CSV download is table's CSV");

  // The README's own table over a thickness range, as table --thickness.
  const readme = 'family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n' +
    'steel,DP-75,DECK,1.2,600,75,200,118,58,20,25,\n' +
    'coated,SAMPLE-75,KEYS,1.2,600,75,200,118,58,20,25,ZPK80\n';
  const readme_file = join(scratch, 'readme-decks.csv');
  writeFileSync(readme_file, readme);
  const swept = spawnSync(deckprop, ['table', readme_file, '--thickness', '0.8:1.6:0.1']).stdout.toString();
  for (const [id, v] of [['sweep-from', '0.8'], ['sweep-to', '1.6'], ['sweep-step', '0.1']]) {
    await page.focus('#' + id);
    await page.keyboard.type(v);
  }
  await input.uploadFile(readme_file);
  await page.waitForFunction(() => document.querySelectorAll('#table-result tbody tr').length === 18 &&
    !document.querySelector('#download-table').hidden, { timeout: 30000 });
  const sweep_failed = await page.$$eval('#table-result tbody tr.failed', (rows) => rows.length);
  check(sweep_failed === 0, "the README's table over 0.8:1.6:0.1 gives its 18 rows, none failing");
  check((await download('#download-table', 'readme-decks-results.csv')).toString() === swept,
    "the swept table's download is table --thickness's CSV");

  // English, cheaply: the labels, and a message by the English label.
  await page.click('#language');
  check(await page.$eval('label[for="t"]', (e) => e.textContent) === 'Plate thickness t (mm)', 'English labels after the toggle');
  refusals_expected = true;
  await type_profile({ h: '0' });
  await page.waitForFunction(() => document.querySelector('#h-error').textContent !== '', { timeout: 30000 });
  const english = await page.$eval('#h-error', (e) => e.textContent);
  check(english === 'Height H: H must be more than 0 (INPUT)', `in English by its English label: "${english}"`);
  await type_profile({ h: '75' });
  await settled();
  refusals_expected = false;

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
});
