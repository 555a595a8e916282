#!/usr/bin/env python3
"""Writes the answer files of the batch workloads.

W1: one steel deck session with the report on the screen, then RECOMPUTES
    recomputes with varying t (follow-up 1, the new t, the pause line).
W2: the same for the coated deck (grade ZPK80), the report to the printer.
W3: the shortest session: a blank pause line and menu answer 3.
"""
import sys

def thicknesses(n):
    # 0.60 .. 3.19 mm, varying on every recompute
    return ['%.2f' % (0.6 + (i % 260) / 100.0) for i in range(n)]

PROFILE = ['600', '75', '200', '118', '58', '20', '25']

def w1(n):
    lines = ['', '1', '2', 'SD-75 BENCH', 'DECK', '1.2'] + PROFILE + ['']
    for t in thicknesses(n):
        lines += ['1', t, '']
    lines += ['3']
    return lines

def w2(n):
    lines = ['', '2', '1', 'ZPK BENCH', 'KEYS', '1.2'] + PROFILE + ['ZPK80']
    for t in thicknesses(n):
        lines += ['1', t]
    lines += ['3']
    return lines

def w3():
    return ['', '3']

def main():
    which, path = sys.argv[1], sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    lines = {'w1': lambda: w1(n), 'w2': lambda: w2(n), 'w3': w3}[which]()
    with open(path, 'w', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')

if __name__ == '__main__':
    main()
