#!/usr/bin/env bash
# cmake --install honours the prefix and DESTDIR: the program, the commands'
# and the server's programs and the manual page land below both, and the
# installed program runs, its commands too.
set -euo pipefail
cmake=$1 build=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" "$cmake" --install "$build" --prefix /opt/deckprop >/dev/null
test -x "$stage/opt/deckprop/bin/deckprop"
"$stage/opt/deckprop/bin/deckprop" serve --help | grep -q -- '--listen'
test -f "$stage/opt/deckprop/share/man/man1/deckprop.1"
test -x "$stage/opt/deckprop/libexec/deckprop/deckprop-commands"
test -x "$stage/opt/deckprop/libexec/deckprop/deckprop-serve"
test -x "$stage/opt/deckprop/libexec/deckprop/deckprop-office"
"$stage/opt/deckprop/bin/deckprop" --version | grep -q '^deckprop '
"$stage/opt/deckprop/bin/deckprop" calc steel --t 1.2 --w 600 --h 75 \
  --b0 200 --b1 118 --b2 58 --f0 20 --d 25 --format csv | grep -q 'IX_cm4'
# The installed commands find the office program beside them for a workbook.
"$stage/opt/deckprop/bin/deckprop" calc steel --t 1.2 --w 600 --h 75 \
  --b0 200 --b1 118 --b2 58 --f0 20 --d 25 --format xlsx \
  --output "$stage/deck.xlsx"
head -c 2 "$stage/deck.xlsx" | grep -q PK
echo "1 passed, 0 failed"
