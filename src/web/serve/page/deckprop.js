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
      'download-table': 'Results as CSV',
      'download-csv': 'CSV', 'download-json': 'JSON',
      'download-xlsx': 'Excel', 'download-dxf': 'DXF',
      input: 'Input', equivalent_section: 'Equivalent section',
      per_pitch: 'Per pitch', per_sheet: 'Per sheet', per_metre: 'Per metre',
      technical_data: 'Technical data', full_section: 'Full section',
      effective_50t: '50t section', angles: 'Angles',
      trigonometry: 'Trigonometry', per_working_width: 'Per working width',
      per_sheet_width: 'Per sheet width', grooves: 'Grooves',
      failed: 'failed', ok: 'ok', status: 'Status',
      'new-deck': 'New deck', recent: 'Recent decks',
      'download-svg': 'Drawing (SVG)', 'download-report': 'Calculation sheet (HTML)',
      rounding: 'Figures are shown rounded as the calculation sheet prints them; CSV and JSON hold every digit.',
      sweep: 'Thickness range (each row at every thickness; blank: the table\'s t)',
      'sweep-from': 'From t (mm)', 'sweep-to': 'To t (mm)', 'sweep-step': 'Step (mm)',
      symbol: 'Symbol', value: 'Value', unit: 'Unit', meaning: 'Meaning',
      full_section_column: 'Full section', effective_50t_column: '50t section',
      dimensions_group: 'Input', per_sheet_keys: 'Per sheet (KEYS, first)',
      working_width: 'Per working width', sheet_width: 'Per sheet width',
      row: 'Row as typed'
    }
  };
  const japanese = {
    input: '入力', equivalent_section: '等価断面', per_pitch: '1ピッチ当たり',
    per_sheet: '1枚当たり', per_metre: '1m当たり', technical_data: '技術資料',
    full_section: '全断面', effective_50t: '有効断面（50t）', angles: '角度',
    trigonometry: '三角関数', per_working_width: '働き幅当たり',
    per_sheet_width: '板幅当たり', grooves: '溝', failed: '失敗', ok: '成功',
    status: '結果', symbol: '記号', value: '数値', unit: '単位', meaning: '意味',
    full_section_column: '全断面', effective_50t_column: '有効断面（50t）',
    dimensions_group: '入力', per_sheet_keys: '1枚当たり（KEYS、最初）',
    working_width: '働き幅当たり', sheet_width: '板幅当たり', row: '入力した行'
  };
  let language = localStorage.getItem('deckprop.language') === 'en' ? 'en' : 'ja';
  const $ = (id) => document.getElementById(id);
  const form = $('deck');
  let timer = 0;
  let asked = 0;
  // The form as the page starts: the worked deck.
  const defaults = {};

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

  // The deck's inputs as a query: what the API takes.
  function deck_query() {
    const q = new URLSearchParams();
    q.set('family', $('family').value);
    q.set('kind', $('kind').value);
    if ($('name').value !== '') q.set('name', $('name').value);
    if ($('family').value === 'coated') q.set('grade', $('grade').value);
    for (const d of dimensions) q.set(d, $(d).value);
    return q;
  }

  // The page's own address: the deck and the drawing's view.
  function page_query() {
    const q = deck_query();
    q.set('view', $('view').value);
    return q.toString();
  }

  // Fills the form from a query (the address, a remembered deck); what
  // it does not name keeps its default.
  function apply_query(text) {
    const q = new URLSearchParams(text);
    for (const f of fields.concat(['view'])) {
      const v = q.get(f);
      $(f).value = v !== null ? v : defaults[f];
    }
    $('grade-field').hidden = $('family').value !== 'coated';
  }

  // The deck is remembered in the address (a link reproduces it), in the
  // browser (a reload keeps it) and, once it computes, among the recent.
  function remember(ok) {
    const q = page_query();
    history.replaceState(null, '', '/?' + q);
    localStorage.setItem('deckprop.deck', q);
    if (!ok) return;
    let recent = [];
    try { recent = JSON.parse(localStorage.getItem('deckprop.recent') || '[]'); } catch { recent = []; }
    if (!Array.isArray(recent)) recent = [];
    recent = [q].concat(recent.filter((r) => r !== q)).slice(0, 6);
    localStorage.setItem('deckprop.recent', JSON.stringify(recent));
    show_recent(recent);
  }

  function show_recent(recent) {
    const list = $('recent');
    list.replaceChildren();
    for (const r of recent) {
      const q = new URLSearchParams(r);
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = (q.get('name') || q.get('family')) + ' ' + q.get('kind') +
        ' t' + q.get('t') + ' H' + q.get('h') + ' B0 ' + q.get('b0');
      b.addEventListener('click', () => { apply_query(r); changed(); });
      const li = document.createElement('li');
      li.appendChild(b);
      list.appendChild(li);
    }
    $('recent-decks').hidden = recent.length === 0;
  }

  function clear_errors() {
    for (const f of fields) {
      $(f + '-error').textContent = '';
      $(f).removeAttribute('aria-invalid');
    }
    $('form-error').textContent = '';
  }

  // An error's words in the page's language: the server gives each message
  // in English and in Japanese (message_ja).
  function message_of(error) {
    return language === 'ja' && error.message_ja ? error.message_ja : error.message;
  }

  // A field's label without its unit: "板厚 t(mm)" -> "板厚 t".
  function label_of(field) {
    const label = document.querySelector('label[for="' + field + '"]');
    return label ? label.textContent.replace(/\s*\([^)]*\)\s*$/, '') : field;
  }

  // A message names the field by its label, in the page's language, with
  // the dialogue's code: "高さ H: H は 0 より大きくしてください (INPUT)".
  function show_error(field, error) {
    const text = message_of(error) + ' (' + error.code + ')';
    if (field && $(field + '-error')) {
      $(field + '-error').textContent = label_of(field) + ': ' + text;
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

  // The figures in the calculation sheet's groups: symbol, value (the
  // full section's and the 50t section's side by side), unit, meaning.
  function show_figures(body) {
    const into = $('figures');
    into.replaceChildren();
    const groups = new Map();
    for (const f of body.figures) {
      if (!groups.has(f.group)) groups.set(f.group, []);
      groups.get(f.group).push(f);
    }
    const box = document.createElement('div');
    box.className = 'groups';
    for (const [group, figures] of groups) {
      const columns = figures.some((f) => f.column !== '');
      const t = document.createElement('table');
      t.dataset.group = group;
      const caption = document.createElement('caption');
      caption.textContent = word(group === 'dimensions' ? 'dimensions_group' : group);
      t.appendChild(caption);
      const head = t.createTHead().insertRow();
      cell(head, word('symbol'), true);
      if (columns) {
        cell(head, word('full_section_column'), true);
        cell(head, word('effective_50t_column'), true);
      } else {
        cell(head, word('value'), true);
      }
      cell(head, word('unit'), true);
      cell(head, word('meaning'), true);
      const rows = t.createTBody();
      // The i-th figure of the full section beside the i-th of the 50t
      // section, as the sheet pairs them.
      const full = figures.filter((f) => f.column !== 'effective_50t');
      const effective = figures.filter((f) => f.column === 'effective_50t');
      full.forEach((f, i) => {
        const r = rows.insertRow();
        cell(r, f.label, true);
        const partners = columns ? [f, effective[i]] : [f];
        for (const g of partners) {
          const c = cell(r, g ? g.text : '', false);
          c.className = 'number';
          if (g) { c.dataset.key = g.path; c.dataset.figure = g.name; c.title = String(g.value); }
        }
        cell(r, f.unit === '' ? '-' : f.unit, false);
        const m = cell(r, language === 'en' ? f.meaning_en : f.meaning_ja, false);
        m.className = 'meaning';
        known[f.path.split('.').pop()] = f;
      });
      const scroll = document.createElement('div');
      scroll.className = 'scroll';
      scroll.appendChild(t);
      box.appendChild(scroll);
    }
    into.appendChild(box);
  }

  // The figures' labels and units by their CSV column, as the page last
  // showed them.
  const known = {};

  // A column of table's CSV under the report's label and its unit:
  // "IX_cm4" -> "IX (cm4)", "ZX_top_cm3" -> "ZX top (cm3)".
  function column_title(key) {
    const f = known[key];
    if (f && !/_(top|bottom)_/.test(key)) return f.label + (f.unit ? ' (' + f.unit + ')' : '');
    const m = key.match(/^(.*)_(mm|cm|cm2|cm3|cm4|DEG)$/);
    return m ? m[1].replaceAll('_', ' ') + ' (' + m[2] + ')' : key;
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

  // The downloads, named after the deck: "SD-75_t1.2.csv".
  function set_downloads(q, file) {
    const links = {
      'download-csv': ['/api/calc.csv?' + q, '.csv'],
      'download-json': ['/api/calc?' + q, '.json'],
      'download-xlsx': ['/api/calc.xlsx?' + q, '.xlsx'],
      'download-svg': ['/api/drawing.svg?' + q + '&view=' + $('view').value, '.svg'],
      'download-dxf': ['/api/drawing.dxf?' + q + '&view=' + $('view').value, '.dxf'],
      'download-report': ['/api/report.html?' + q, '-sheet.html'],
    };
    for (const [id, [href, ending]] of Object.entries(links)) {
      $(id).href = href;
      $(id).download = file + ending;
    }
  }

  async function update() {
    const mine = ++asked;
    const q = deck_query().toString();
    const [figures] = await Promise.all([fetch('/api/figures?' + q), show_drawing(q, mine)]);
    const body = await figures.json();
    if (mine !== asked) return;  // a later change is on its way
    clear_errors();
    const ok = figures.status === 200;
    $('downloads').hidden = !ok;
    if (ok) {
      set_downloads(q, body.file_name);
      show_figures(body);
    } else {
      $('figures').replaceChildren();
      show_error(body.error.field, body.error);
    }
    remember(ok);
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
    // A thickness range, as table's --thickness FROM:TO:STEP.
    const q = new URLSearchParams({ format: 'csv' });
    const sweep = ['sweep-from', 'sweep-to', 'sweep-step'].map((id) => $(id).value.trim());
    if (sweep.some((v) => v !== '')) q.set('thickness', sweep.join(':'));
    const typed = (await file.text()).replace(/^\uFEFF/, '').split(/\r?\n/);
    const post = (query) => fetch('/api/table?' + query, { method: 'POST', body: file,
      headers: { 'Content-Type': 'text/csv' } });
    // table's CSV as it is, and in Japanese the same rows with their
    // messages in Japanese (language=ja), for beside the rows.
    const japanese_query = new URLSearchParams(q);
    japanese_query.set('language', 'ja');
    const [answer, japanese] = await Promise.all(
      [post(q), language === 'ja' ? post(japanese_query) : null]);
    if (!answer.ok) {
      const body = await answer.json();
      $('table-error').textContent = message_of(body.error) + ' (' + body.error.code + ')';
      return;
    }
    // The bytes as table writes them, byte-order mark and all, for the
    // download; the text (which loses the mark) for the page.
    const bytes = await answer.arrayBuffer();
    const records = csv_records(new TextDecoder().decode(bytes));
    const messages = japanese && japanese.ok ? csv_records(await japanese.text()) : records;
    // Each row's status, then its error beside it with the row as typed,
    // then table's columns under the report's labels.
    const t = document.createElement('table');
    const head = t.createTHead().insertRow();
    cell(head, word('status'), true);
    cell(head, word('row'), true);
    for (const name of records[0]) cell(head, column_title(name), true).dataset.column = name;
    const code = records[0].indexOf('error_code');
    const error = records[0].indexOf('error');
    const line = records[0].indexOf('line');
    const body = t.createTBody();
    for (const [i, record] of records.slice(1).entries()) {
      const r = body.insertRow();
      const failed = record[code] !== '';
      if (failed) r.className = 'failed';
      cell(r, failed ? '✗ ' + word('failed') : word('ok'), false);
      const message = (messages[i + 1] || record)[error];
      const beside = cell(r, failed ? message + ' (' + record[code] + '): ' +
        (typed[Number(record[line]) - 1] || '') : '', false);
      beside.className = 'row-error';
      for (const value of record) cell(r, value, false);
    }
    $('table-result').appendChild(t);
    const link = $('download-table');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
    link.download = file.name.replace(/\.csv$/i, '') + '-results.csv';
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

  $('new-deck').addEventListener('click', () => {
    localStorage.removeItem('deckprop.deck');
    apply_query('');
    changed();
  });
  form.addEventListener('input', changed);
  form.addEventListener('change', changed);
  form.addEventListener('submit', (e) => { e.preventDefault(); });
  $('table-file').addEventListener('change', () => { upload().catch((e) => { $('table-error').textContent = String(e); }); });
  $('language').addEventListener('click', () => {
    language = language === 'ja' ? 'en' : 'ja';
    localStorage.setItem('deckprop.language', language);
    translate();
    changed();
  });
  // The deck of the address, else the one last used, else the worked one.
  async function start() {
    await fill_grades();
    for (const f of fields.concat(['view'])) defaults[f] = $(f).value;
    const address = location.search.slice(1);
    const stored = localStorage.getItem('deckprop.deck');
    if (address !== '') apply_query(address);
    else if (stored) apply_query(stored);
    let recent = [];
    try { recent = JSON.parse(localStorage.getItem('deckprop.recent') || '[]'); } catch { recent = []; }
    show_recent(Array.isArray(recent) ? recent : []);
    changed();
  }
  translate();
  start().catch(report_failure);
})();
