#!/usr/bin/env bash
# Measures deckprop table --format json (JSON Lines) against the same table
# written as CSV, the floor, in the same run: a table of ROWS decks
# (bench/make_table.py), best of five each, the two run in turn, on all
# threads and on one; prints the time ratios JSON / CSV (the aim: at most
# 1.5) and the peak resident set of each.
# Usage: bench/run_table_json.sh [ROWS]   (default 200000; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-200000}
source bench/table_bench.sh

read -r csv json csv1 json1 < <(best_of 5 \
  "'$bin' table '$work/decks.csv' > '$work/decks.csv.out'" \
  "'$bin' table --format json '$work/decks.csv' > '$work/decks.json.out'" \
  "'$bin' table --jobs 1 '$work/decks.csv' > /dev/null" \
  "'$bin' table --jobs 1 --format json '$work/decks.csv' > /dev/null")
python3 - "$n" "$csv" "$json" "$csv1" "$json1" "$(rss)" "$(rss --format json)" \
  "$(stat -c %s "$work/decks.csv.out")" "$(stat -c %s "$work/decks.json.out")" <<'PY'
import sys
n = int(sys.argv[1])
csv, json, csv1, json1 = map(float, sys.argv[2:6])
rss_csv, rss_json, size_csv, size_json = map(int, sys.argv[6:])
print(f"table, {n} decks: CSV {size_csv / 2**20:.1f} MiB, JSON Lines {size_json / 2**20:.1f} MiB")
print(f"  all threads: CSV {csv:.3f} s, JSON {json:.3f} s, ratio {json / csv:.2f}")
print(f"  one thread:  CSV {csv1:.3f} s, JSON {json1:.3f} s, ratio {json1 / csv1:.2f}")
print(f"  peak RSS: CSV {rss_csv / 1024:.1f} MiB, JSON {rss_json / 1024:.1f} MiB, ratio {rss_json / rss_csv:.2f}")
PY
