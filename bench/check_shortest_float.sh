#!/usr/bin/env bash
# Compares the shortest float text of text/shortest_float.h with
# std::to_chars for every one of the 2^32 float bit patterns, on every
# processor (half a minute on fifteen).  The test suite compares a sample.
# Usage: bench/check_shortest_float.sh [THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -Isrc bench/tools/shortest_float_check.cc \
  src/text/shortest_float.cc -pthread -o "$work/check"
"$work/check" "$@"
