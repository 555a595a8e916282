# Sourced by the table benchmarks, after `n` (the rows) is set: builds the
# release preset, writes a table of $n decks (bench/make_table.py) to
# $work/decks.csv, and gives the timing helpers they share.  $bin is the
# release program; $work is removed at exit.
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

best_of() {  # TIMES COMMAND...: each command line's best wall time, run in turn
  local times=$1 commands=("${@:2}") best=() i
  for i in "${!commands[@]}"; do best[i]=999; done
  for ((k = 0; k < times; k++)); do
    for i in "${!commands[@]}"; do
      best[i]=$(python3 -c "print(f'{min(${best[i]}, $(wall "${commands[i]}")):.4f}')")
    done
  done
  echo "${best[@]}"
}

# The peak resident set, KiB, of deckprop table ARGUMENTS on the decks.
rss() { /usr/bin/time -f %M "$bin" table "$@" "$work/decks.csv" 2>&1 >/dev/null | tail -1; }
