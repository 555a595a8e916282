#!/usr/bin/env python3
"""One run of deckprop.table on ROWS decks from numpy arrays, the decks of
bench/make_table.py (both families and kinds, thicknesses 0.60 .. 3.19 mm,
a name on every row, one row in a hundred failing: a height of 0 or a
thickness that is no number, NaN here).  Prints one line: the wall time of
the call (s), the processor time of the process during it (s), the rows
with an error, and the process's peak resident set (KiB).
Usage: python_table.py ROWS THREADS   (PYTHONPATH: the module's folder)
"""
import resource
import sys
import time

import numpy as np

import deckprop


def decks(n):
    i = np.arange(n)
    steel = i % 2 == 0
    t = 0.6 + (i % 260) / 100.0
    t = np.round(t, 2)
    t[i % 100 == 71] = np.nan
    H = np.full(n, 75.0)
    H[i % 100 == 37] = 0
    names = ["サンプル %d" % k if k % 4 == 3 else "DP-75 %d" % k for k in range(n)]
    return {
        "family": np.where(steel, "steel", "coated"),
        "name": names,
        "kind": np.where((i // 2) % 2 == 0, "DECK", "KEYS"),
        "t": t, "W": np.full(n, 600.0), "H": H, "B0": np.full(n, 200.0),
        "B1": np.full(n, 118.0), "B2": np.full(n, 58.0), "F0": np.full(n, 20.0),
        "D": np.full(n, 25.0), "grade": np.where(steel, "", "ZPK80"),
    }


def main():
    n, threads = int(sys.argv[1]), int(sys.argv[2])
    data = decks(n)
    before = resource.getrusage(resource.RUSAGE_SELF)
    start = time.perf_counter()
    out = deckprop.table(data, threads=threads)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_SELF)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    errors = int((out["error"] != "").sum())
    print(f"{wall:.4f} {cpu:.4f} {errors} {after.ru_maxrss}")


if __name__ == "__main__":
    main()
