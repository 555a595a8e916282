#!/usr/bin/env bash
# cmake --install honours the prefix and DESTDIR: the program and its manual
# page land below both, and the installed program runs.
set -euo pipefail
cmake=$1 build=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" "$cmake" --install "$build" --prefix /opt/deckprop >/dev/null
test -x "$stage/opt/deckprop/bin/deckprop"
test -x "$stage/opt/deckprop/bin/deckprop-serve"  # deckprop serve runs it
"$stage/opt/deckprop/bin/deckprop" serve --help | grep -q -- '--listen'
test -f "$stage/opt/deckprop/share/man/man1/deckprop.1"
"$stage/opt/deckprop/bin/deckprop" --version | grep -q '^deckprop '
echo "1 passed, 0 failed"
