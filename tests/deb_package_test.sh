#!/usr/bin/env bash
# cpack -G DEB makes the package deckprop of the version the project
# declares: it holds exactly the program, the commands' and the server's
# programs and the manual page, in /usr, its dependencies are computed
# (glibc's among them, no development package), and the programs unpacked
# from it run.  Nothing is installed on the machine: dpkg-deb only reads
# the package and unpacks it into a temporary folder.
#
#   tests/deb_package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL $name"; fi
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "0 passed, 1 failed"; exit 1; }
debs=("$work"/out/*.deb)
check "one package, named deckprop_${version}_ARCH.deb" \
  test ${#debs[@]} -eq 1 -a -f "$work/out/deckprop_${version}_$(dpkg --print-architecture).deb"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
check "Package: deckprop" test "$(field Package)" = deckprop
check "Version: $version" test "$(field Version)" = "$version"
check "a Maintainer" grep -q '<.*@.*>' <<<"$(field Maintainer)"
check "Depends names glibc's package" grep -Eq '(^|, )libc6 \(>= [0-9.]+\)' <<<"$(field Depends)"
# The workbooks' library, which the office program and the server load.
check "Depends names libxlsxwriter's package" grep -Eq '(^|, )libxlsxwriter[0-9]' <<<"$(field Depends)"
check "Depends names no development package" \
  bash -c '! grep -q -- "-dev\b" <<<"$1"' _ "$(field Depends)"

# The files (not the folders) it holds, as dpkg-deb -c lists them.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
printf '%s\n' ./usr/bin/deckprop ./usr/libexec/deckprop/deckprop-commands \
  ./usr/libexec/deckprop/deckprop-serve ./usr/libexec/deckprop/deckprop-office \
  ./usr/share/man/man1/deckprop.1 |
  sort >"$work/expected"
check "exactly the four programs and the manual page" diff "$work/expected" "$work/files"
check "the programs are executable, the manual page is not" \
  test "$(dpkg-deb -c "$deb" | awk '$6 ~ /bin\/deckprop$|deckprop-(commands|serve)$/ && $1 ~ /^-rwxr-xr-x/' | wc -l)" -eq 3 \
  -a -n "$(dpkg-deb -c "$deb" | awk '$6 ~ /deckprop\.1$/ && $1 == "-rw-r--r--"')"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/deckprop
check "the unpacked deckprop runs" grep -q "^deckprop $version\$" <<<"$("$program" --version)"
check "... and finds its commands' program" \
  grep -q '^IX_cm4$' <<<"$("$program" calc steel --t 1.2 --w 600 --h 75 --b0 200 \
    --b1 118 --b2 58 --f0 20 --d 25 --format csv | head -1 | tr , '\n')"
check "... and its server's program" grep -q -- '--listen' <<<"$("$program" serve --help)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
