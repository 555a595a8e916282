#!/usr/bin/python3
"""Writes a page that looks like a notebook using the Python module: a cell
that draws the worked deck (deckprop.draw's SVG, as a notebook shows a
Result) and a cell with its span table (the DataFrame's HTML).  For
scripts/doc-images, which renders it; run with the build's python/ folder
on PYTHONPATH.  Usage: notebook-view.py OUTPUT.html"""

import html
import sys

import deckprop

WORKED = dict(t=1.2, W=600, H=75, B0=200, B1=118, B2=58, F0=20, D=25)

CELLS = [
    ('import deckprop\n'
     'deck = dict(t=1.2, W=600, H=75, B0=200, B1=118, B2=58, F0=20, D=25)\n'
     'r = deckprop.calc("steel", name="SD-75", **deck)\n'
     'r', lambda: deckprop.calc("steel", name="SD-75", **WORKED)._repr_svg_()),
    ('deckprop.span_table("steel", slabs=(80, 160, 20), supports=(1, 2, 3),\n'
     '                    **deck)',
     lambda: deckprop.span_table("steel", slabs=(80, 160, 20),
                                 **WORKED).to_html(border=0)),
    ('r.IX_cm4, r.units["IX_cm4"]',
     lambda: html.escape(repr((deckprop.calc("steel", **WORKED).IX_cm4,
                               "cm4")))),
]

STYLE = """
body { font-family: "Noto Sans", sans-serif; margin: 16px; background: #fff; }
.cell { display: grid; grid-template-columns: 70px 1fr; margin-bottom: 14px; }
.prompt { font-family: monospace; font-size: 13px; padding-top: 6px; }
.in { color: #303f9f; } .out { color: #d84315; }
pre { margin: 0; padding: 6px 8px; background: #f5f5f5; border: 1px solid #e0e0e0;
      font-size: 13px; }
.output { padding: 6px 8px; font-size: 13px; }
.output svg { max-width: 640px; height: auto; }
table.dataframe { border-collapse: collapse; font-size: 12px; }
table.dataframe th, table.dataframe td { padding: 3px 8px; text-align: right;
      border-bottom: 1px solid #eee; }
table.dataframe thead th { border-bottom: 1px solid #999; }
"""


def main(path):
    parts = ['<!DOCTYPE html><html><head><meta charset="utf-8">',
             f"<style>{STYLE}</style></head><body>"]
    for n, (code, output) in enumerate(CELLS, 1):
        parts.append(f'<div class="cell"><div class="prompt in">In [{n}]:</div>'
                     f"<pre>{html.escape(code)}</pre></div>")
        parts.append(f'<div class="cell"><div class="prompt out">Out[{n}]:</div>'
                     f'<div class="output">{output()}</div></div>')
    parts.append("</body></html>\n")
    with open(path, "w", encoding="utf-8") as out:
        out.write("".join(parts))


if __name__ == "__main__":
    main(sys.argv[1])
