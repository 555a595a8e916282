#!/usr/bin/env bash
# Measures deckprop.table (the Python module) on ROWS decks from numpy
# arrays against the floor of deckprop table --jobs 1 on the same decks as
# CSV (bench/make_table.py): the time per deck on one thread, both best of
# five, run in turn; then deckprop.table on every processor, its speed-up
# and the processors it kept busy (processor time over wall time, the GIL
# released); the peak resident set of each run.  Prints ratios.
# Usage: bench/run_python_table.sh [ROWS]   (default 1000000; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000}
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$PWD/build/release/deckprop
export PYTHONPATH=$PWD/build/release/python
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/make_table.py "$work/decks.csv" "$n"
cpus=$(nproc)

cli() {  # wall seconds and peak KiB of deckprop table --jobs 1
  /usr/bin/time -f '%e %M' -o "$work/time" "$bin" table --jobs 1 "$work/decks.csv" \
    >"$work/out.csv" 2>/dev/null || true
  tail -n 1 "$work/time"  # after "Command exited with non-zero status 1"
}
module() { /usr/bin/python3 bench/python_table.py "$n" "$1"; }

best_cli=999 best_one=999 best_all=999
for _ in 1 2 3 4 5; do
  read -r w cli_kib < <(cli)
  best_cli=$(python3 -c "print(min($best_cli, $w))")
  read -r w _ errors one_kib < <(module 1)
  best_one=$(python3 -c "print(min($best_one, $w))")
  read -r w cpu _ all_kib < <(module "$cpus")
  if python3 -c "import sys; sys.exit(not $w < $best_all)"; then
    best_all=$w all_cpu=$cpu
  fi
done
python3 - "$n" "$cpus" "$best_cli" "$best_one" "$best_all" "$all_cpu" "$errors" \
  "$cli_kib" "$one_kib" "$all_kib" <<'PY'
import sys
n, cpus = int(sys.argv[1]), int(sys.argv[2])
cli, one, every, cpu = map(float, sys.argv[3:7])
errors, cli_kib, one_kib, all_kib = map(int, sys.argv[7:])
print(f"{n} decks, {errors} with an error; {cpus} processors")
print(f"deckprop table --jobs 1:      {cli / n * 1e6:7.3f} us a deck (the floor), peak {cli_kib / 1024:.0f} MiB")
print(f"deckprop.table, 1 thread:     {one / n * 1e6:7.3f} us a deck, {one / cli:.2f} x the floor, peak {one_kib / 1024:.0f} MiB")
print(f"deckprop.table, {cpus} threads:   {every / n * 1e6:7.3f} us a deck, {one / every:.2f} x faster than 1 thread, "
      f"{cpu / every:.1f} processors busy, peak {all_kib / 1024:.0f} MiB")
PY
