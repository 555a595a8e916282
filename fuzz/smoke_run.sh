#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on a scratch copy of its starting
# corpus, so that the corpus in the source tree is never written to.
# A crash's reproducer is kept in the artifact directory.
#
#   smoke_run.sh FUZZER SEED_CORPUS ARTIFACT_DIR SECONDS
set -euo pipefail
fuzzer=$1
seeds=$2
artifacts=$3
seconds=$4

if [[ $(basename "$fuzzer") == session_fuzzer || $(basename "$fuzzer") == table_fuzzer ]]; then
  program=${DECKPROP_FUZZ_PROGRAM:-}
  if [[ ! -x $program ]]; then
    echo "session_fuzzer needs the sanitizer build of deckprop ('$program');" \
      "build the asan preset first" >&2
    exit 1
  fi
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/deckprop-fuzz-smoke.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -R "$seeds/." "$scratch/"
mkdir -p "$artifacts"

# Every input of the corpus is run first, then mutations until the time is up.
"$fuzzer" "$scratch" -max_total_time="$seconds" -timeout=10 \
  -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/"
