#!/usr/bin/env bash
# Measures the span check of a table: deckprop table on ROWS decks
# (bench/make_table.py) with --slab 100 (every row checked: the check's
# columns beside the figures) against the same table without it, the floor;
# best of nine each, both in turn, one thread and all.  Prints the ratios
# (the check is to cost at most 1.5 times the table without it) and the
# peak resident set of both.
# Usage: bench/run_check_table.sh [ROWS]   (default 100000; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-100000}
source bench/table_bench.sh

read -r plain checked plain1 checked1 < <(best_of 9 \
  "'$bin' table '$work/decks.csv' > '$work/plain.out' 2>/dev/null" \
  "'$bin' table --slab 100 '$work/decks.csv' > '$work/checked.out' 2>/dev/null" \
  "'$bin' table --jobs 1 '$work/decks.csv' > /dev/null 2>&1" \
  "'$bin' table --jobs 1 --slab 100 '$work/decks.csv' > /dev/null 2>&1")
python3 - "$n" "$plain" "$checked" "$plain1" "$checked1" \
  "$(stat -c %s "$work/plain.out")" "$(stat -c %s "$work/checked.out")" \
  "$(rss)" "$(rss --slab 100)" <<'PY'
import sys
n, plain, checked, plain1, checked1, size, size_c, rss, rss_c = sys.argv[1:]
n = int(n)
plain, checked, plain1, checked1 = map(float, (plain, checked, plain1, checked1))
print(f"table of {n} decks, with and without the span check (--slab 100):")
print(f"  without: {plain:.3f} s ({int(size) / 2**20:.1f} MiB), one thread {plain1:.3f} s, peak RSS {int(rss) / 1024:.1f} MiB")
print(f"  with:    {checked:.3f} s ({int(size_c) / 2**20:.1f} MiB), one thread {checked1:.3f} s, peak RSS {int(rss_c) / 1024:.1f} MiB")
print(f"  ratio {checked / plain:.2f} (one thread {checked1 / plain1:.2f}); at most 1.5 wanted")
PY
