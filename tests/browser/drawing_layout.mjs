// The drawing's layout as Chromium lays it out: for every profile the
// drawing tests draw, no text's box meets another text's, a line of the
// dimensions, the centroids, the mould lines, the frames of the title block
// and the detail, the detail's mark or the plate itself, and every text lies
// inside the drawing.  The boxes are Chromium's (getBBox through the screen
// matrix), so the fonts the drawing names are the ones measured.
import { execFileSync } from 'node:child_process';

// The profiles of the drawing tests (tests/render/draw/test_profiles.h and
// the pixel tests' cases), each as one pitch and as the whole sheet.
const profiles = [
  { what: 'worked', t: 1.2, w: 600, h: 75, b0: 200, b1: 118, b2: 58, f0: 20, d: 25 },
  { what: 'deep narrow', t: 1.6, w: 600, h: 150, b0: 150, b1: 60, b2: 40, f0: 20, d: 25 },
  { what: 'shallow wide', t: 0.8, w: 900, h: 25, b0: 300, b1: 200, b2: 150, f0: 30, d: 30 },
  { what: 'near vertical', t: 1.2, w: 600, h: 75, b0: 200, b1: 100, b2: 98, f0: 20, d: 25 },
  { what: 'dovetail', t: 1.2, w: 600, h: 50, b0: 200, b1: 60, b2: 110, f0: 20, d: 25 },
  { what: 'long web', t: 0.8, w: 600, h: 100, b0: 200, b1: 118, b2: 58, f0: 20, d: 25 },
  { what: 'KEYS 40', kind: 'KEYS', t: 1.6, w: 600, h: 40, b0: 80, b1: 50, b2: 26, f0: 20, d: 15 },
  { what: 'coated ZPK200', family: 'coated', grade: 'ZPK200', t: 1.2, w: 600, h: 75, b0: 200, b1: 118, b2: 58, f0: 20, d: 25 },
  { what: 'coated long web', family: 'coated', grade: 'ZPK120', t: 0.8, w: 600, h: 100, b0: 200, b1: 118, b2: 58, f0: 20, d: 25 },
];

export function drawing_options(p, sheet) {
  const out = [p.family || 'steel', '--kind', p.kind || 'DECK', '--name', 'TEST ' + (p.kind || 'DECK')];
  for (const k of ['t', 'w', 'h', 'b0', 'b1', 'b2', 'f0', 'd']) out.push('--' + k, String(p[k]));
  if (p.grade) out.push('--grade', p.grade);
  if (sheet) out.push('--sheet');
  return out;
}

// What overlaps in the page's one drawing, as a list of sentences.
function overlaps_in_page() {
  const svg = document.querySelector('body > svg');
  const slack = 0.25;  // px: boxes that only touch do not overlap
  const screen = (e, x, y) => new DOMPoint(x, y).matrixTransform(e.getScreenCTM());
  const name = (e) => (e.textContent || e.tagName).trim() + ' (' +
    (e.closest('g[id]') ? e.closest('g[id]').id : 'drawing') + ')';
  const texts = [...svg.querySelectorAll('text')].map((e) => {
    const b = e.getBBox();
    const corners = [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height],
      [b.x + b.width, b.y + b.height]].map(([x, y]) => screen(e, x, y));
    const xs = corners.map((p) => p.x), ys = corners.map((p) => p.y);
    return { e, x0: Math.min(...xs) + slack, x1: Math.max(...xs) - slack,
      y0: Math.min(...ys) + slack, y1: Math.max(...ys) - slack };
  });
  // Segments: lines, and the edges of rectangles and arrowheads, in the
  // screen's pixels; the detail's magnified view is a picture of its own.
  const segments = [];
  const add = (e, points) => {
    for (let i = 0; i + 1 < points.length; ++i) segments.push({ e, a: points[i], b: points[i + 1] });
  };
  for (const e of svg.querySelectorAll('line')) {
    if (e.ownerSVGElement !== svg) continue;
    add(e, [screen(e, +e.getAttribute('x1'), +e.getAttribute('y1')),
      screen(e, +e.getAttribute('x2'), +e.getAttribute('y2'))]);
  }
  for (const e of svg.querySelectorAll('rect')) {
    if (e.ownerSVGElement !== svg || e.getAttribute('fill') !== 'none') continue;
    const x = +e.getAttribute('x'), y = +e.getAttribute('y');
    const w = +e.getAttribute('width'), h = +e.getAttribute('height');
    add(e, [[x, y], [x + w, y], [x + w, y + h], [x, y + h], [x, y]].map(([u, v]) => screen(e, u, v)));
  }
  for (const e of svg.querySelectorAll('#dimensions path')) {
    const b = e.getBBox();
    add(e, [[b.x, b.y], [b.x + b.width, b.y], [b.x + b.width, b.y + b.height], [b.x, b.y + b.height],
      [b.x, b.y]].map(([u, v]) => screen(e, u, v)));
  }
  const circles = [...svg.querySelectorAll('circle')].map((e) => {
    const c = screen(e, +e.getAttribute('cx'), +e.getAttribute('cy'));
    const edge = screen(e, +e.getAttribute('cx') + +e.getAttribute('r'), +e.getAttribute('cy'));
    return { e, c, r: Math.hypot(edge.x - c.x, edge.y - c.y) };
  });
  const plate = [...svg.querySelectorAll('#plate path')];

  const inside = (t, p) => p.x > t.x0 && p.x < t.x1 && p.y > t.y0 && p.y < t.y1;
  const cross = (p, q, r, s) => {
    const d = (a, b, c) => (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return d(p, q, r) * d(p, q, s) < 0 && d(r, s, p) * d(r, s, q) < 0;
  };
  const meets = (t, g) => {
    if (inside(t, g.a) || inside(t, g.b)) return true;
    const c = [{ x: t.x0, y: t.y0 }, { x: t.x1, y: t.y0 }, { x: t.x1, y: t.y1 }, { x: t.x0, y: t.y1 }];
    return c.some((p, i) => cross(g.a, g.b, p, c[(i + 1) % 4]));
  };
  const frame = svg.getBoundingClientRect();
  const found = [];
  texts.forEach((t, i) => {
    if (t.x0 < frame.left || t.x1 > frame.right || t.y0 < frame.top || t.y1 > frame.bottom) {
      found.push(name(t.e) + ' leaves the drawing');
    }
    for (const u of texts.slice(i + 1)) {
      if (t.x0 < u.x1 && u.x0 < t.x1 && t.y0 < u.y1 && u.y0 < t.y1) {
        found.push(name(t.e) + ' meets the text ' + name(u.e));
      }
    }
    for (const g of segments) {
      if (meets(t, g)) { found.push(name(t.e) + ' meets a ' + g.e.tagName + ' of ' + name(g.e)); break; }
    }
    for (const c of circles) {
      const nx = Math.max(t.x0, Math.min(c.c.x, t.x1)), ny = Math.max(t.y0, Math.min(c.c.y, t.y1));
      const far = Math.max(...[[t.x0, t.y0], [t.x1, t.y0], [t.x0, t.y1], [t.x1, t.y1]]
        .map(([x, y]) => Math.hypot(x - c.c.x, y - c.c.y)));
      if (Math.hypot(nx - c.c.x, ny - c.c.y) <= c.r && far >= c.r) found.push(name(t.e) + ' meets the detail mark');
    }
    // The plate, sampled on a grid of the text's box.
    for (const path of plate) {
      const back = path.getScreenCTM().inverse();
      let hit = false;
      for (let a = 0; a <= 8 && !hit; ++a) {
        for (let b = 0; b <= 4 && !hit; ++b) {
          const p = new DOMPoint(t.x0 + (t.x1 - t.x0) * a / 8, t.y0 + (t.y1 - t.y0) * b / 4).matrixTransform(back);
          hit = path.isPointInFill(p);
        }
      }
      if (hit) { found.push(name(t.e) + ' lies on the plate'); break; }
    }
  });
  return { texts: texts.length, segments: segments.length, found };
}

// Checks every profile's drawings in one page of `browser`; `check(ok, what)`.
export async function check_drawing_layouts(browser, deckprop, check) {
  const page = await browser.newPage();
  try {
    for (const p of profiles) {
      for (const sheet of [false, true]) {
        const svg = execFileSync(deckprop, ['draw', ...drawing_options(p, sheet)]).toString();
        await page.setContent('<!DOCTYPE html><html><body style="margin:0">' +
          svg.replace(/^<\?xml[^>]*>\s*/, '') + '</body></html>', { waitUntil: 'load' });
        await page.evaluate(() => document.fonts.ready);
        const r = await page.evaluate(overlaps_in_page);
        const what = `${p.what} ${sheet ? 'sheet' : 'pitch'}`;
        check(r.texts > 10 && r.segments > 10 && r.found.length === 0,
          `the drawing of the ${what} has no text over a line, a text or the plate` +
          (r.found.length ? ':\n    ' + r.found.slice(0, 8).join('\n    ') : ''));
      }
    }
  } finally {
    await page.close();
  }
}
