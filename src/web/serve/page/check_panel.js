'use strict';
// The span check's panel: the deck on the page's form checked as formwork
// under wet concrete (/api/check), live as the form is typed, with the
// longest spans of the three support conditions at the slab typed.
(function () {
  const panel = document.getElementById('check-panel');
  const deck = document.getElementById('deck');
  if (!panel || !deck) return;

  // [parameter, label, default shown as a placeholder, choices or null]
  const inputs = [
    ['slab', 'スラブ厚（デッキ上）slab (mm)', '', null, '100'],
    ['span', 'スパン span (mm, 空欄: 最大スパン the longest)', '', null, ''],
    ['supports', '支持条件 supports', '1', [['1', '1: 単純梁 simple'], ['2', '2: 2径間連続 2 spans'], ['3', '3: 3径間連続 3 spans']]],
    ['section', '断面 section', '50t', [['50t', '50t (IXME, ZXME)'], ['full', 'full (IXM, ZXM)']]],
    ['groove', '溝 groove', '1', [['1', 'X1'], ['2', 'X2']]],
    ['concrete_weight', 'γc (kN/m3)', '24', null, ''],
    ['self_weight', '自重 self-weight', 'on', [['on', 'on'], ['off', 'off']]],
    ['construction_load', '施工荷重 construction (N/m2)', '1470', null, ''],
    ['young', 'E (N/mm2)', '205000', null, ''],
    ['fb', 'fb (N/mm2, none)', '205', null, ''],
    ['deflection_ratio', 'たわみ L/ratio (none)', '180', null, ''],
    ['deflection_max', 'たわみ限度 max (mm, none)', '20', null, ''],
  ];
  const dimensions = ['t', 'w', 'h', 'b0', 'b1', 'b2', 'f0', 'd'];

  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes || {})) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  const form = element('form', { id: 'check-form', autocomplete: 'off' });
  const fieldset = element('fieldset');
  fieldset.append(element('legend', {}, '型枠としての検討 span check'));
  for (const [name, label, placeholder, choices, value] of inputs) {
    const field = element('div', { class: 'field' });
    field.append(element('label', { for: 'check-' + name }, label));
    let input;
    if (choices) {
      input = element('select', { id: 'check-' + name, name: name });
      for (const [v, words] of choices) input.append(element('option', { value: v }, words));
      input.value = placeholder;
    } else {
      input = element('input', { id: 'check-' + name, name: name, inputmode: 'decimal', placeholder: placeholder });
      input.value = value || '';
    }
    field.append(input);
    field.append(element('output', { class: 'error', id: 'check-' + name + '-error', for: 'check-' + name }));
    fieldset.append(field);
  }
  form.append(fieldset);
  const result = element('div', { id: 'check-result', 'aria-live': 'polite' });
  const note = element('p', { class: 'check-note' },
    '制限値は技術者が定めるもの The limits are the engineer\'s to set; ' +
    'both fibres are checked, never less conservative than the bottom-fibre ZX.');
  panel.append(element('h2', {}, '型枠としての検討（スパン）Span check'), form, result, note);

  function deck_query() {
    const q = new URLSearchParams();
    const value = (id) => document.getElementById(id).value;
    q.set('family', value('family'));
    q.set('kind', value('kind'));
    if (value('name') !== '') q.set('name', value('name'));
    if (value('family') === 'coated') q.set('grade', value('grade'));
    for (const d of dimensions) q.set(d, value(d));
    return q;
  }

  function check_query(extra) {
    const q = deck_query();
    for (const [name] of inputs) {
      const v = document.getElementById('check-' + name).value;
      if (v !== '') q.set(name, v);
    }
    for (const [k, v] of Object.entries(extra || {})) {
      if (v === null) q.delete(k); else q.set(k, v);
    }
    return q.toString();
  }

  function rows_table(rows) {
    const table = element('table', { class: 'check-table' });
    for (const [label, value, unit] of rows) {
      const tr = element('tr');
      tr.append(element('th', {}, label), element('td', { class: 'number' }, String(value)), element('td', {}, unit || ''));
      table.append(tr);
    }
    return table;
  }

  function clear_errors() {
    for (const [name] of inputs) {
      document.getElementById('check-' + name + '-error').textContent = '';
      document.getElementById('check-' + name).removeAttribute('aria-invalid');
    }
  }

  function show(body, spans) {
    result.replaceChildren();
    const verdict = element('p', { class: 'verdict', 'data-verdict': body.verdict },
      body.verdict + ' — ' + body.governing + ', longest span ' + body.longest_span_mm + ' mm (' + body.longest_span_by + ')');
    const l = body.loads, m = body.moments, s = body.stresses, r = body.deflection_ratios;
    result.append(verdict, rows_table([
      ['コンクリート concrete', l.concrete_N_m2, 'N/m2'],
      ['自重 self-weight', l.self_weight_N_m2, 'N/m2'],
      ['施工荷重 construction', l.construction_N_m2, 'N/m2'],
      ['w', l.total_N_m2, 'N/m2'],
      ['L', body.span_mm, 'mm'],
      ['M+', m.M_pos_Nm, 'N m/m'],
      ['M−', m.M_neg_Nm, 'N m/m'],
      ['σ bottom', s.bottom_N_mm2, 'N/mm2 (' + s.bottom_ratio + ')'],
      ['σ top', s.top_N_mm2, 'N/mm2 (' + s.top_ratio + ')'],
      ['δ', body.deflection_mm, 'mm (' + r.to_L_ratio + ', ' + r.to_max + ')'],
    ]));
    if (spans) show_spans(spans);
  }

  // A span table's rows: each slab's longest span for each support condition.
  function show_spans(spans) {
    for (const row of spans.rows) {
      result.append(rows_table(row.spans.map((c) =>
        ['slab ' + row.slab_mm + ' mm, supports ' + c.supports,
          c.longest_span_mm === undefined ? c.fault : c.longest_span_mm, 'mm ' + (c.governing || '')])));
    }
  }

  let pending = 0;
  async function update() {
    const mine = ++pending;
    const [one, table] = await Promise.all([
      fetch('/api/check?' + check_query()),
      fetch('/api/check?' + check_query({ supports: '1,2,3', span: null })),
    ]);
    const body = await one.json();
    const spans = table.ok ? await table.json() : null;
    if (mine !== pending) return;
    clear_errors();
    if (body.error) {
      result.replaceChildren(element('p', { class: 'error' }, body.error.message));
      const f = body.error.field && document.getElementById('check-' + body.error.field + '-error');
      if (f) {
        f.textContent = body.error.message;
        document.getElementById('check-' + body.error.field).setAttribute('aria-invalid', 'true');
      }
      return;
    }
    // A check that faults (a span of 1e30 mm overflows): its code, as the
    // dialogue gives it.
    if (body.fault) {
      result.replaceChildren(element('p', { class: 'error' }, body.fault.code + ' ' + body.fault.message));
      return;
    }
    // A slab range makes a span table, not one check.
    if (!body.loads) {
      result.replaceChildren();
      show_spans(body);
      return;
    }
    show(body, spans);
  }

  let timer = null;
  function changed() {
    clearTimeout(timer);
    timer = setTimeout(() => { update().catch((e) => { result.textContent = String(e); }); }, 150);
  }
  for (const f of [deck, form]) {
    f.addEventListener('input', changed);
    f.addEventListener('change', changed);
  }
  form.addEventListener('submit', (e) => { e.preventDefault(); });
  changed();
}());
