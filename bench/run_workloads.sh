#!/usr/bin/env bash
# Measures the batch workloads against their floors:
#   W1  steel deck, screen report, N recomputes, input from a file, output to
#       a file; against cat writing the same bytes to a file
#   W2  coated deck, printer sink a file; against cat writing both outputs
#       (W1 and W2: best of nine each, command and floor run in turn)
#   W3  the shortest session against /bin/true (spawn_timer, median of runs)
#   memory: peak resident set of W1 and its heap allocations (valgrind) at
#       1,000 and at N recomputes
# and then each goal with its ratio and whether it is met: W1 at most 2.0x
# cat of its output to /dev/null (both to /dev/null, best of nine, in turn)
# and 1.3x cat to a file, start-up at most 1.0x /bin/true, W1's peak RSS
# under 2 MiB.
# Usage: bench/run_workloads.sh [N]   (default 20000; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20000}
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$PWD/build/release/deckprop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 bench/tools/spawn_timer.cc -o "$work/spawn_timer"
for w in w1 w2 w3; do python3 bench/make_workloads.py "$w" "$work/$w.in" "$n"; done
python3 bench/make_workloads.py w1 "$work/w1k.in" 1000

wall() {  # the wall time of a command line, in seconds
  local start=$EPOCHREALTIME
  bash -c "$1" >/dev/null
  python3 -c "print($EPOCHREALTIME - $start)"
}

# The best of nine wall times of a command line and of its floor, run in
# turn so that both meet the same phases of a busy machine.  The command
# runs first: the floor copies what it wrote.
side_by_side() {
  local b=999 f=999
  for _ in 1 2 3 4 5 6 7 8 9; do
    b=$(python3 -c "print(f'{min($b, $(wall "$1")):.4f}')")
    f=$(python3 -c "print(f'{min($f, $(wall "$2")):.4f}')")
  done
  echo "$b $f"
}

read -r w1 w1_floor < <(side_by_side \
  "'$bin' < '$work/w1.in' > '$work/w1.out'" \
  "cat '$work/w1.out' > '$work/w1.cat'")
read -r w1_null w1_null_floor < <(side_by_side \
  "'$bin' < '$work/w1.in' > /dev/null" \
  "cat '$work/w1.out' > /dev/null")
read -r w2 w2_floor < <(side_by_side \
  "rm -f '$work/w2.prn'; DECKPROP_PRINTER='$work/w2.prn' '$bin' < '$work/w2.in' > '$work/w2.out'" \
  "cat '$work/w2.out' > '$work/w2.cat'; cat '$work/w2.prn' > '$work/w2.pcat'")
read -r w3_median _ < <("$work/spawn_timer" 1000 "$work/w3.in" /dev/null "$bin")
read -r true_median _ < <("$work/spawn_timer" 1000 "$work/w3.in" /dev/null /bin/true)

ratio() { python3 -c "print(f'{$1 / $2:.1f}')"; }
echo "W1 steel, $n recomputes: ${w1} s, cat ${w1_floor} s, ratio $(ratio "$w1" "$w1_floor")"
echo "W2 coated to a printer file: ${w2} s, cat ${w2_floor} s, ratio $(ratio "$w2" "$w2_floor")"
echo "W3 start-up: ${w3_median} us, /bin/true ${true_median} us, ratio $(ratio "$w3_median" "$true_median")"
for f in w1k w1; do
  rss=$(/usr/bin/time -f %M "$bin" < "$work/$f.in" 2>&1 >/dev/null | tail -1)
  echo "memory $f: peak RSS ${rss} KiB"
done
goal() {  # WHAT VALUE LIMIT: met when VALUE <= LIMIT
  python3 -c "print(f'goal: $1: {$2:.2f} (<= $3): ' + ('met' if $2 <= $3 else 'not met'))"
}
goal "W1 against cat to /dev/null" "$w1_null / $w1_null_floor" 2.0
goal "W1 against cat to a file" "$w1 / $w1_floor" 1.3
goal "start-up against /bin/true" "$w3_median / $true_median" 1.0
goal "W1 peak RSS in MiB" "$rss / 1024" 2
if command -v valgrind >/dev/null; then
  # valgrind counts the allocations of a dynamic build of the same sources.
  cmake -S . -B build/bench-dynamic -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDECKPROP_STATIC=OFF -DDECKPROP_TESTS=OFF >/dev/null
  cmake --build build/bench-dynamic --target deckprop >/dev/null
  for f in w1k w1; do
    echo "heap $f: $(valgrind build/bench-dynamic/deckprop < "$work/$f.in" 2>&1 >/dev/null |
      grep -o 'total heap usage.*')"
  done
fi
