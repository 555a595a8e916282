#!/usr/bin/env python3
"""Writes the table workload: ROWS decks as a CSV table for deckprop table.

Both families and both kinds, thicknesses 0.60 .. 3.19 mm varying on every
row, a Japanese name on every fourth row, and one row in a hundred that
fails: a height of 0 (a division by zero) or a thickness that is not a
number.
Usage: make_table.py OUT [ROWS]   (default 100000)
"""
import sys


def rows(n):
    yield 'family,name,kind,t,W,H,B0,B1,B2,F0,D,grade'
    for i in range(n):
        family = 'steel' if i % 2 == 0 else 'coated'
        kind = 'DECK' if (i // 2) % 2 == 0 else 'KEYS'
        name = 'サンプル %d' % i if i % 4 == 3 else 'DP-75 %d' % i
        t = '%.2f' % (0.6 + (i % 260) / 100.0)
        h = '75'
        if i % 100 == 37:
            h = '0'
        if i % 100 == 71:
            t = '1..2'
        grade = 'ZPK80' if family == 'coated' else ''
        yield ','.join([family, name, kind, t, '600', h, '200', '118', '58',
                        '20', '25', grade])


def main():
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    with open(out, 'w', encoding='utf-8', newline='') as f:
        for r in rows(n):
            f.write(r + '\r\n')


if __name__ == '__main__':
    main()
