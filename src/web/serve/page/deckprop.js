'use strict';
// The page's behaviour: every change of the form asks the server for the
// figures and the drawing (after a short pause in typing), and shows them or
// the error by the input it is about.
(function () {
  const dimensions = ['t', 'w', 'h', 'b0', 'b1', 'b2', 'f0', 'd'];
  const fields = ['family', 'name', 'kind', 'grade'].concat(dimensions);
  const words = {
    ja: {},
    en: {
      title: 'Section properties of deck plates', deck: 'Deck',
      family: 'Calculation', steel: 'Steel deck', coated: 'Coated deck',
      name: 'Name (20 bytes)', kind: 'Kind (DECK / KEYS)',
      grade: 'Grade (e.g. ZPK80)', dimensions: 'Dimensions',
      t: 'Plate thickness t (mm)', w: 'Working width W (mm)',
      h: 'Height H (mm)', b0: 'Pitch B0 (mm)',
      b1: 'Groove width at the top B1 (mm)',
      b2: 'Groove width at the bottom B2 (mm)', f0: 'End F0 (mm)',
      d: 'End D (mm)', view: 'Drawing', 'view-choice': 'View',
      pitch: 'One pitch', sheet: 'Whole sheet', drawing: 'Cross-section',
      figures: 'Section properties', table: 'Table of decks',
      'table-file': 'Table of decks (CSV: family,name,kind,t,W,H,B0,B1,B2,F0,D,grade)',
      'download-table': 'Results as CSV', 'download-report': 'HTML report',
      'download-csv': 'CSV', 'download-json': 'JSON',
      input: 'Input', equivalent_section: 'Equivalent section',
      per_pitch: 'Per pitch', per_sheet: 'Per sheet', per_metre: 'Per metre',
      technical_data: 'Technical data', full_section: 'Full section',
      effective_50t: '50t section', angles: 'Angles',
      trigonometry: 'Trigonometry', per_working_width: 'Per working width',
      per_sheet_width: 'Per sheet width', grooves: 'Grooves',
      failed: 'failed', ok: 'ok', status: 'Status'
    }
  };
  const japanese = {
    input: '入力', equivalent_section: '等価断面', per_pitch: '1ピッチ当たり',
    per_sheet: '1枚当たり', per_metre: '1m当たり', technical_data: '技術資料',
    full_section: '全断面', effective_50t: '有効断面（50t）', angles: '角度',
    trigonometry: '三角関数', per_working_width: '働き幅当たり',
    per_sheet_width: '板幅当たり', grooves: '溝', failed: '失敗', ok: '成功',
    status: '結果'
  };
  let language = 'ja';
  const $ = (id) => document.getElementById(id);
  const form = $('deck');
  let timer = 0;
  let asked = 0;

  function word(key) {
    if (language === 'en') return words.en[key] || key;
    return words.ja[key] || japanese[key] || key;
  }

  function translate() {
    document.documentElement.lang = language;
    for (const e of document.querySelectorAll('[data-t]')) {
      const key = e.dataset.t;
      if (!(key in words.ja)) words.ja[key] = e.textContent;
      e.textContent = word(key);
    }
    $('language').textContent = language === 'ja' ? 'English' : '日本語';
    $('language').lang = language === 'ja' ? 'en' : 'ja';
  }

  function query() {
    const q = new URLSearchParams();
    q.set('family', $('family').value);
    q.set('kind', $('kind').value);
    if ($('name').value !== '') q.set('name', $('name').value);
    if ($('family').value === 'coated') q.set('grade', $('grade').value);
    for (const d of dimensions) q.set(d, $(d).value);
    return q.toString();
  }

  function clear_errors() {
    for (const f of fields) {
      $(f + '-error').textContent = '';
      $(f).removeAttribute('aria-invalid');
    }
    $('form-error').textContent = '';
  }

  function show_error(field, error) {
    const text = error.code + ': ' + error.message;
    if (field && $(field + '-error')) {
      $(field + '-error').textContent = text;
      $(field).setAttribute('aria-invalid', 'true');
    } else {
      $('form-error').textContent = text;
    }
  }

  function cell(row, text, header) {
    const c = document.createElement(header ? 'th' : 'td');
    c.textContent = text;
    row.appendChild(c);
    return c;
  }

  // One table of name/value pairs; a nested object is a table of its own.
  function table_of(title, object, path, into) {
    const rows = Object.entries(object).filter(([, v]) => typeof v !== 'object' || v === null);
    const nested = Object.entries(object).filter(([, v]) => typeof v === 'object' && v !== null);
    if (rows.length > 0) {
      const t = document.createElement('table');
      const caption = document.createElement('caption');
      caption.textContent = title;
      t.appendChild(caption);
      for (const [k, v] of rows) {
        const r = t.insertRow();
        cell(r, k, true);
        const c = cell(r, v === null ? '' : String(v), false);
        if (typeof v === 'number') c.className = 'number';
        c.dataset.key = path.concat(k).join('.');
      }
      into.appendChild(t);
    }
    for (const [k, v] of nested) table_of(title + ' / ' + word(k), v, path.concat(k), into);
  }

  function show_figures(body) {
    const into = $('figures');
    into.replaceChildren();
    for (const [group, value] of Object.entries(body)) {
      if (typeof value !== 'object' || value === null || group === 'datums') continue;
      const box = document.createElement('div');
      box.className = 'groups';
      table_of(word(group), value, [group], box);
      into.appendChild(box);
    }
  }

  // The drawing of the deck asked for as `mine`; an answer that arrives
  // after a later change was asked for is dropped, so that a slow old
  // answer never replaces a newer drawing.
  async function show_drawing(q, mine) {
    const answer = await fetch('/api/drawing.svg?' + q + '&view=' + $('view').value);
    const text = answer.ok ? await answer.text() : '';
    if (mine !== asked) return;
    const holder = $('drawing');
    if (!answer.ok) { holder.replaceChildren(); return; }
    const svg = new DOMParser().parseFromString(text, 'image/svg+xml');
    holder.replaceChildren(document.importNode(svg.documentElement, true));
  }

  async function update() {
    const mine = ++asked;
    const q = query();
    const [figures] = await Promise.all([fetch('/api/calc?' + q), show_drawing(q, mine)]);
    const body = await figures.json();
    if (mine !== asked) return;  // a later change is on its way
    clear_errors();
    $('download-csv').href = '/api/calc.csv?' + q;
    $('download-json').href = '/api/calc?' + q;
    $('download-report').href = '/api/report.html?' + q;
    const ok = figures.status === 200;
    $('downloads').hidden = !ok;
    if (ok) {
      show_figures(body);
    } else {
      $('figures').replaceChildren();
      show_error(body.error.field, body.error);
    }
    document.body.dataset.answered = String(mine);
  }

  function changed() {
    $('grade-field').hidden = $('family').value !== 'coated';
    clearTimeout(timer);
    timer = setTimeout(() => { update().catch(report_failure); }, 250);
  }

  function report_failure(e) {
    $('form-error').textContent = String(e);
  }

  // A CSV text's records (quoted fields, doubled quotes, CR LF or LF).
  function csv_records(text) {
    const records = [];
    let record = [], field = '', quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ',') { record.push(field); field = ''; }
      else if (c === '\n') { record.push(field); records.push(record); record = []; field = ''; }
      else if (c !== '\r') field += c;
    }
    if (field !== '' || record.length > 0) { record.push(field); records.push(record); }
    return records;
  }

  async function upload() {
    const file = $('table-file').files[0];
    $('table-error').textContent = '';
    $('table-result').replaceChildren();
    $('download-table').hidden = true;
    if (!file) return;
    const answer = await fetch('/api/table?format=csv', { method: 'POST', body: file,
      headers: { 'Content-Type': 'text/csv' } });
    if (!answer.ok) {
      const body = await answer.json();
      $('table-error').textContent = body.error.message;
      return;
    }
    // The bytes as table writes them, byte-order mark and all, for the
    // download; the text (which loses the mark) for the page.
    const bytes = await answer.arrayBuffer();
    const records = csv_records(new TextDecoder().decode(bytes));
    const t = document.createElement('table');
    const head = t.createTHead().insertRow();
    cell(head, word('status'), true);
    for (const name of records[0]) cell(head, name, true);
    const code = records[0].indexOf('error_code');
    const body = t.createTBody();
    for (const record of records.slice(1)) {
      const r = body.insertRow();
      const failed = record[code] !== '';
      if (failed) r.className = 'failed';
      cell(r, failed ? '✗ ' + word('failed') : word('ok'), false);
      for (const value of record) cell(r, value, false);
    }
    $('table-result').appendChild(t);
    const link = $('download-table');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
    link.hidden = false;
  }

  async function fill_grades() {
    const answer = await fetch('/api/grades');
    const grades = (await answer.json()).grades;
    for (const g of grades) {
      const o = document.createElement('option');
      o.value = g.code;
      o.textContent = g.code + ' (Teq ' + g.Teq_mm + ' mm)';
      $('grade').appendChild(o);
    }
    $('grade').value = 'ZPK80';
  }

  form.addEventListener('input', changed);
  form.addEventListener('change', changed);
  form.addEventListener('submit', (e) => { e.preventDefault(); });
  $('table-file').addEventListener('change', () => { upload().catch((e) => { $('table-error').textContent = String(e); }); });
  $('language').addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    translate();
    changed();
  });
  translate();
  fill_grades().then(changed).catch(report_failure);
})();
