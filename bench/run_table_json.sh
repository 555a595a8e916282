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
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$PWD/build/release/deckprop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/make_table.py "$work/decks.csv" "$n"

wall() {  # the wall time of a command line, in seconds
  local start=$EPOCHREALTIME
  bash -c "$1" >/dev/null 2>&1 || true
  python3 -c "print($EPOCHREALTIME - $start)"
}

best_of_five() {  # the best wall times of the command lines, run in turn
  local commands=("$@") best=() i
  for i in "${!commands[@]}"; do best[i]=999; done
  for _ in 1 2 3 4 5; do
    for i in "${!commands[@]}"; do
      best[i]=$(python3 -c "print(f'{min(${best[i]}, $(wall "${commands[i]}")):.4f}')")
    done
  done
  echo "${best[@]}"
}

read -r csv json csv1 json1 < <(best_of_five \
  "'$bin' table '$work/decks.csv' > '$work/decks.csv.out'" \
  "'$bin' table --format json '$work/decks.csv' > '$work/decks.json.out'" \
  "'$bin' table --jobs 1 '$work/decks.csv' > /dev/null" \
  "'$bin' table --jobs 1 --format json '$work/decks.csv' > /dev/null")
rss() { /usr/bin/time -f %M "$bin" table "$@" "$work/decks.csv" 2>&1 >/dev/null | tail -1; }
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
