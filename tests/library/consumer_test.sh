#!/usr/bin/env bash
# The library as a stranger uses it: `cmake --install` into a temporary
# prefix, then a program outside the repository (tests/library/consumer/)
# built against it with find_package(deckprop) and with pkg-config, run,
# and its output checked against the worked deck's figures (five
# significant digits), the top fibre's modulus worked out here from them,
# the overflow of a 3E38 mm sheet and the grade table.
set -uo pipefail
cmake=$1 build=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null || { echo "0 passed, 1 failed"; exit 1; }
pc=$(find "$work/prefix" -name deckprop.pc)
check "the package's files" test -f "$work/prefix/include/deckprop/deckprop.h" \
  -a -f "$(dirname "$pc")/../libdeckprop.a" -a -n "$pc" \
  -a -n "$(find "$work/prefix" -name deckpropConfig.cmake)" \
  -a -n "$(find "$work/prefix" -name deckpropConfigVersion.cmake)"

# Each way of building gives the same output, checked once.
expect() {
  local out=$1
  # value KEY: the figure's value printed by the consumer.
  value() { awk -v k="$1" '$2 == k { print $3 }' "$out"; }
  near() {  # near VALUE WANTED: to five significant digits
    awk -v v="$1" -v w="$2" 'BEGIN { d = v - w; if (d < 0) d = -d; exit !(v != "" && d <= 5e-5 * (w < 0 ? -w : w)) }'
  }
  check "version" grep -qx 'deckprop 1.0.0 (header 1.0.0)' "$out"
  check "IX" near "$(value IX_cm4)" 30.824
  check "A0" near "$(value A0_cm2)" 3.5665
  check "CY0E" near "$(value CY0E_cm)" 3.8189
  check "ZXE (bottom)" near "$(value ZXE_bottom_cm3)" 7.3457
  # The top face is H = 7.5 cm above the lower face: IX / (H - CY0).
  check "ZX_top" near "$(value ZX_top_cm3)" \
    "$(awk -v ix="$(value IX_cm4)" -v cy="$(value CY0_cm)" 'BEGIN { printf "%.9g", ix / (7.5 - cy) }')"
  check "the top fibre marked" grep -q '^full_section ZX_top_cm3 .* (top fibre)$' "$out"
  check "the groups" test "$(grep -c '^full_section \|^effective_50t ' "$out")" -eq 12
  check "overflow" grep -qx 'overflow: yes' "$out"
  printf '%s\n' 'ZPK00 0' 'ZPK40 0.022' 'ZPK60 0.033' 'ZPK80 0.044' 'ZPK100 0.056' \
    'ZPK120 0.066' 'ZPK200 0.111' >"$work/grades"
  check "grades" diff "$work/grades" <(grep '^ZPK' "$out" | awk '{ printf "%s %.3g\n", $1, $2 }')
}

if "$cmake" -S "$here/consumer" -B "$work/cmake-build" -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/log" 2>&1 &&
   "$cmake" --build "$work/cmake-build" >>"$work/log" 2>&1; then
  "$work/cmake-build/consumer" >"$work/cmake.out"
  expect "$work/cmake.out"
else
  cat "$work/log"; failed=$((failed + 1)); echo "FAILED: find_package(deckprop)"
fi
# find_package refuses another major version.
mkdir -p "$work/v2"
sed 's/find_package(deckprop 1.0/find_package(deckprop 2.0/' "$here/consumer/CMakeLists.txt" >"$work/v2/CMakeLists.txt"
cp "$here/consumer/consumer.cc" "$work/v2/"
check "version 2.0 refused" bash -c '! "$1" -S "$2" -B "$2/build" -DCMAKE_CXX_COMPILER="$3" -DCMAKE_PREFIX_PATH="$4" >/dev/null 2>&1' \
  _ "$cmake" "$work/v2" "$cxx" "$work/prefix"

flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs deckprop)
if "$cxx" "$here/consumer/consumer.cc" $flags -o "$work/pc-consumer" 2>"$work/log"; then
  "$work/pc-consumer" >"$work/pc.out"
  expect "$work/pc.out"
else
  cat "$work/log"; failed=$((failed + 1)); echo "FAILED: pkg-config"
fi
echo "$passed passed, $failed failed"
test "$failed" -eq 0
