#!/usr/bin/env bash
# Measures deckprop table on a table of ROWS decks (bench/make_table.py: both
# families, both kinds, one row in a hundred failing) written as CSV to a
# file, against cat copying the same output bytes to a file, and the
# single-thread rate (--jobs 1): best of nine each, the three run in turn.
# Also the peak resident set of each, and of a sweep of 9,981 thicknesses
# over 20 decks, and how many processors' work the machine did at the time
# (a shared machine's host may give fewer than it shows).  Then a sweep of
# 9,981 thicknesses over 120 decks on all threads and on one (best of
# three, in turn; the same bytes) and its peak resident set.  Each goal's
# ratio is printed with whether it is met.
# Usage: bench/run_table.sh [ROWS]   (default 100000; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-100000}
source bench/table_bench.sh

# The three in turn, so that each meets the machine as the others do; cat
# copies the output the run before it wrote.
read -r all one floor < <(best_of 9 \
  "'$bin' table '$work/decks.csv' > '$work/decks.out' 2>/dev/null" \
  "'$bin' table --jobs 1 '$work/decks.csv' > '$work/decks1.out' 2>/dev/null" \
  "cat '$work/decks.out' > '$work/decks.cat'")
cmp "$work/decks.out" "$work/decks1.out"
# What the machine's processors gave at the time, all together.
g++ -O2 -std=c++20 -pthread bench/tools/parallel_capacity.cc -o "$work/capacity"
capacity=$("$work/capacity")
bytes=$(stat -c %s "$work/decks.out")
head -21 "$work/decks.csv" > "$work/sweep.csv"
# Some of the thicknesses fault (exit status 1).
sweep_rss=$(/usr/bin/time -f %M "$bin" table --thickness 0.1:99.9:0.01 \
  "$work/sweep.csv" 2>&1 >/dev/null | tail -1) || true
head -121 "$work/decks.csv" > "$work/sweep120.csv"
sweep120() {  # ARGUMENTS: the 120-deck sweep's command line
  echo "'$bin' table --thickness 0.1:99.9:0.01 $* '$work/sweep120.csv' 2>/dev/null"
}
sweep_all=999 sweep_one=999
for _ in 1 2 3; do
  sweep_all=$(python3 -c "print(f'{min($sweep_all, $(wall "$(sweep120) > '$work/sweep.out'")):.4f}')")
  sweep_one=$(python3 -c "print(f'{min($sweep_one, $(wall "$(sweep120 --jobs 1) > '$work/sweep1.out'")):.4f}')")
done
cmp "$work/sweep.out" "$work/sweep1.out"
sweep120_rss=$(/usr/bin/time -f %M "$bin" table --thickness 0.1:99.9:0.01 \
  "$work/sweep120.csv" 2>&1 >/dev/null | tail -1) || true
python3 - "$n" "$all" "$one" "$floor" "$bytes" "$(rss)" "$(rss --jobs 1)" "$(nproc)" "$sweep_rss" "$capacity" \
  "$sweep_all" "$sweep_one" "$sweep120_rss" <<'PY'
import sys
n, all_, one, floor, size, rss, rss1, cores, sweep, capacity = sys.argv[1:11]
sweep_all, sweep_one, sweep120_rss = float(sys.argv[11]), float(sys.argv[12]), int(sys.argv[13])
n, all_, one, floor = int(n), float(all_), float(one), float(floor)
print(f"table, {n} decks to CSV ({int(size) / 2**20:.1f} MiB), {cores} processors:")
print(f"  all threads: {all_:.3f} s, {n / all_:,.0f} decks/s, peak RSS {int(rss) / 1024:.1f} MiB")
print(f"  one thread:  {one:.3f} s, {n / one:,.0f} decks/s, peak RSS {int(rss1) / 1024:.1f} MiB")
print(f"  cat of the output: {floor:.3f} s; ratio {all_ / floor:.1f} (one thread {one / floor:.1f})")
print(f"  20 decks x 9,981 thicknesses: peak RSS {int(sweep) / 1024:.1f} MiB")
print(f"  the {cores} processors did {capacity} times one's work in its time"
      " (bench/tools/parallel_capacity.cc)")
print(f"  120 decks x 9,981 thicknesses: all threads {sweep_all:.3f} s, one thread {sweep_one:.3f} s,"
      f" peak RSS {sweep120_rss / 1024:.1f} MiB")
def goal(what, value, met):
    print(f"goal: {what}: {value}: {'met' if met else 'not met'}")
goal("all threads <= 2.0x cat of the output to a file", f"{all_ / floor:.2f}x", all_ / floor <= 2.0)
goal("one thread >= 250,000 decks/s", f"{n / one:,.0f} decks/s", n / one >= 250000)
goal("sweep 120 x 9,981 on all threads >= 4x faster than on one", f"{sweep_one / sweep_all:.2f}x",
     sweep_one / sweep_all >= 4)
goal("sweep 120 x 9,981 peak RSS < 64 MiB", f"{sweep120_rss / 1024:.1f} MiB", sweep120_rss < 64 * 1024)
PY
