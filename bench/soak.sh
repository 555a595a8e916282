#!/usr/bin/env bash
# Soak run: one steel deck session of a million recomputes (the answers
# streamed through a pipe, the screen to /dev/null), against one of a
# thousand; the peak resident memory must be the same.
# Usage: bench/soak.sh [RECOMPUTES]   (default 1000000; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000}
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$PWD/build/release/deckprop
peak() {  # peak RSS in KiB of a session of $1 recomputes
  python3 bench/make_workloads.py w1 /dev/stdout "$1" |
    /usr/bin/time -f %M "$bin" 2>&1 >/dev/null | tail -1
}
small=$(peak 1000)
start=$(date +%s.%N)
large=$(peak "$n")
seconds=$(python3 -c "import time; print(f'{time.time() - $start:.1f}')")
echo "peak RSS: 1000 recomputes ${small} KiB, $n recomputes ${large} KiB (${seconds} s)"
[ "$large" -le "$((small + 64))" ] || { echo "memory grew" >&2; exit 1; }
