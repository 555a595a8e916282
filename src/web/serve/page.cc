/*
 * Supplies the browser side of the program as four constant texts, each a raw string literal, so
 * the returned views stay valid for as long as the program runs. The HTML names the other three by
 * address, and the script runs once the HTML is parsed because its tag is deferred. From then on
 * the script drives everything: it fills the grades, asks the server for figures and a drawing,
 * and writes the answers into the HTML's empty elements. The texts are tied together by ids,
 * classes and data-t keys, so renaming one means changing it in each text that uses it.
 */
#include "web/serve/page.h"

namespace serve {

// The page, script and style sheet are kept apart so that the content
// security policy can allow scripts and styles from the program only
// ('self'), none inline.

std::string_view page_html() {
  // Each input's id is also its query parameter, and its error line has the same id with "-error"
  // added. The script clears all these lines on each answer, so a field named in its list but
  // lacking an error line would stop it. A data-t element must hold plain text only, since
  // translating replaces its whole content. The Japanese words written here are also the script's
  // Japanese dictionary, copied on its first translation. The grade list starts empty and hidden,
  // as the form opens on steel, and the download links get their addresses from the first answer.
  // The literal starts at the doctype, with no line break before it.
  return R"PAGE(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>deckprop</title>
<link rel="icon" href="/favicon.svg" type="image/svg+xml">
<link rel="stylesheet" href="/deckprop.css">
<script src="/deckprop.js" defer></script>
</head>
<body>
<header>
  <h1 data-t="title">デッキプレートの断面性能</h1>
  <button type="button" id="language" lang="en">English</button>
</header>
<main>
<form id="deck" autocomplete="off">
  <fieldset>
    <legend data-t="deck">デッキ</legend>
    <div class="field">
      <label for="family" data-t="family">計算</label>
      <select id="family" name="family">
        <option value="steel" data-t="steel">スチールデッキ</option>
        <option value="coated" data-t="coated">ソネリカーデッキ</option>
      </select>
      <output class="error" id="family-error" for="family"></output>
    </div>
    <div class="field">
      <label for="name" data-t="name">デッキの種類(半角20字)</label>
      <input id="name" name="name" type="text" maxlength="20">
      <output class="error" id="name-error" for="name"></output>
    </div>
    <div class="field">
      <label for="kind" data-t="kind">デッキの区分(DECK / KEYS)</label>
      <select id="kind" name="kind">
        <option value="DECK">DECK</option>
        <option value="KEYS">KEYS</option>
      </select>
      <output class="error" id="kind-error" for="kind"></output>
    </div>
    <div class="field" id="grade-field" hidden>
      <label for="grade" data-t="grade">材質（例 ZPK80）</label>
      <select id="grade" name="grade"></select>
      <output class="error" id="grade-error" for="grade"></output>
    </div>
  </fieldset>
  <fieldset>
    <legend data-t="dimensions">寸法</legend>
    <div class="field"><label for="t" data-t="t">板厚 t(mm)</label><input id="t" name="t" inputmode="decimal" value="1.2"><output class="error" id="t-error" for="t"></output></div>
    <div class="field"><label for="w" data-t="w">働き幅 W(mm)</label><input id="w" name="w" inputmode="decimal" value="600"><output class="error" id="w-error" for="w"></output></div>
    <div class="field"><label for="h" data-t="h">高さ H(mm)</label><input id="h" name="h" inputmode="decimal" value="75"><output class="error" id="h-error" for="h"></output></div>
    <div class="field"><label for="b0" data-t="b0">板幅（ピッチ）B0(mm)</label><input id="b0" name="b0" inputmode="decimal" value="200"><output class="error" id="b0-error" for="b0"></output></div>
    <div class="field"><label for="b1" data-t="b1">板幅（溝上）B1(mm)</label><input id="b1" name="b1" inputmode="decimal" value="118"><output class="error" id="b1-error" for="b1"></output></div>
    <div class="field"><label for="b2" data-t="b2">板幅（溝下）B2(mm)</label><input id="b2" name="b2" inputmode="decimal" value="58"><output class="error" id="b2-error" for="b2"></output></div>
    <div class="field"><label for="f0" data-t="f0">端部 F0(mm)</label><input id="f0" name="f0" inputmode="decimal" value="20"><output class="error" id="f0-error" for="f0"></output></div>
    <div class="field"><label for="d" data-t="d">端部 D(mm)</label><input id="d" name="d" inputmode="decimal" value="25"><output class="error" id="d-error" for="d"></output></div>
  </fieldset>
  <fieldset>
    <legend data-t="view">図</legend>
    <div class="field">
      <label for="view" data-t="view-choice">表示</label>
      <select id="view" name="view">
        <option value="pitch" data-t="pitch">1ピッチ</option>
        <option value="sheet" data-t="sheet">1枚</option>
      </select>
    </div>
  </fieldset>
  <output class="error" id="form-error" for="deck"></output>
</form>
<section id="result" aria-live="polite">
  <h2 data-t="drawing">断面図</h2>
  <div id="drawing"></div>
  <nav id="downloads" aria-label="downloads">
    <a id="download-csv" download="deck.csv" data-t="download-csv">CSV</a>
    <a id="download-json" download="deck.json" data-t="download-json">JSON</a>
    <a id="download-report" download="deck-report.html" data-t="download-report">HTML 報告書</a>
  </nav>
  <h2 data-t="figures">断面性能</h2>
  <div id="figures"></div>
</section>
<section id="table-section">
  <h2 data-t="table">一覧表</h2>
  <div class="field">
    <label for="table-file" data-t="table-file">デッキの表（CSV: family,name,kind,t,W,H,B0,B1,B2,F0,D,grade）</label>
    <input id="table-file" type="file" accept=".csv,text/csv">
  </div>
  <output class="error" id="table-error" for="table-file"></output>
  <p><a id="download-table" download="decks.csv" hidden data-t="download-table">結果のCSV</a></p>
  <div id="table-result"></div>
</section>
</main>
</body>
</html>
)PAGE";
}

// The path is one closed outline on a 16 by 16 grid. It runs from (0,4) to (4,4), down to (7,12),
// along to (9,12), up to (12,4) and out to (16,4). It then drops 2 units and returns through
// (13,6), (10,14), (6,14) and (3,6) to (0,6). The flat parts thus lie between 4 and 6 and the
// bottom between 12 and 14, an even 2 units thick and inside the grid. The xmlns attribute is
// needed because the browser loads this as an image document of its own, where an svg element
// without it is not drawn.
std::string_view page_icon() {
  // A rib of the deck in the plate's colour.
  return R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M0 4h4l3 8h2l3-8h4v2h-3l-3 8H6L3 6H0z" fill="#1f4e79"/></svg>
)SVG";
}

// Styles both the elements in the HTML and those the script adds later, so some selectors match
// nothing until an answer arrives: "number" marks cells whose JSON value is a number, "groups"
// wraps one group's tables, and "failed" marks a row of an uploaded table with an error code. The
// drawing fills the width up to 48em and its height follows from its own proportions. The uploaded
// table may be much wider than the page, so its holder scrolls sideways by itself instead of
// stretching the whole page.
std::string_view page_style() {
  // The rule for [hidden] needs its !important. A browser hides such elements with a weak default
  // rule, which ".field { display: grid }" overrides, so without it the grade field would show for
  // a steel deck too. ".error:empty" takes an error line out of the layout while it has no text;
  // this works because the script clears it to an empty string, which leaves no child node. A
  // field is a grid of two columns, 15em for the label and 10em for the input, and its error line
  // spans both to sit below them. The aria-invalid borders follow the attribute that show_error
  // sets and clear_errors removes.
  return R"CSS(body { font-family: "Noto Sans CJK JP", "Noto Sans JP", sans-serif;
  margin: 1em auto; max-width: 80em; padding: 0 1em; color: #202020; }
header { display: flex; justify-content: space-between; align-items: center; }
h1 { font-size: 1.4em; }
h2 { font-size: 1.15em; margin-top: 1.2em; }
form { display: flex; flex-wrap: wrap; gap: 1em; }
fieldset { border: 1px solid #b0b0b0; }
.field { display: grid; grid-template-columns: 15em 10em; gap: 0.2em 0.5em;
  align-items: center; margin: 0.3em 0; }
.field .error { grid-column: 1 / span 2; }
[hidden] { display: none !important; }
.error { color: #b00000; font-weight: bold; }
.error:empty { display: none; }
input[aria-invalid="true"], select[aria-invalid="true"] { border: 2px solid #b00000; }
:focus-visible { outline: 3px solid #1f4e79; outline-offset: 1px; }
#drawing svg { width: 100%; max-width: 48em; height: auto; border: 1px solid #d0d0d0; }
#downloads a, #download-table { margin-right: 1em; }
table { border-collapse: collapse; margin: 0.5em 1em 0.5em 0; }
th, td { border: 1px solid #c0c0c0; padding: 0.15em 0.5em; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
.groups { display: flex; flex-wrap: wrap; align-items: flex-start; }
tr.failed td { background: #fde0e0; }
#table-result { overflow-x: auto; }
)CSS";
}

// An edit restarts a 250 ms timer, so several keys typed quickly make one round of requests. Each
// round takes a number from "asked" and shows its figures only if no later round has begun: if
// round 1 answers after round 2 was sent, 1 differs from 2 and its figures are dropped. The order
// at the start matters. translate() must first run while the language is Japanese, as it stores
// the page's own words then. The grades must be filled before the first changed(), so that a
// coated deck has a grade to send. An unknown word falls back to its key.
std::string_view page_script() {
  // Answers are put in as text, not as HTML, so markup in a deck's name shows as typed. table_of
  // makes one table of an object's plain values and calls itself for each nested object, joining
  // the keys with dots: y inside x of per_pitch gets "per_pitch.x.y". csv_records drops a CR
  // outside quotes and reads two quotes inside a quoted field as one, so the record "a ""b""",c
  // gives a "b" and c. A row counts as failed if its error_code column is not empty. The old
  // download address is revoked before a new one is made, or each upload's bytes would stay in
  // memory.
  return R"JS('use strict';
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

  async function show_drawing(q) {
    const answer = await fetch('/api/drawing.svg?' + q + '&view=' + $('view').value);
    const holder = $('drawing');
    if (!answer.ok) { holder.replaceChildren(); return; }
    const svg = new DOMParser().parseFromString(await answer.text(), 'image/svg+xml');
    holder.replaceChildren(document.importNode(svg.documentElement, true));
  }

  async function update() {
    const mine = ++asked;
    const q = query();
    const [figures] = await Promise.all([fetch('/api/calc?' + q), show_drawing(q)]);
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
      show_error(figures.headers.get('Deckprop-Field') || body.error.field, body.error);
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
)JS";
}

}  // namespace serve
