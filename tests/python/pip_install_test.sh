#!/usr/bin/env bash
# The README's install of the Python module from the source tree (pip, no
# build isolation, nothing downloaded) into a folder of its own, and the
# module's whole test suite run against that copy rather than the build
# tree's: a source the CMake build links but the package leaves out fails
# here.  pip_install_test.sh PYTHON SOURCE-TREE DECKPROP
set -euo pipefail
python=$1 tree=$2 program=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$python" -c 'import setuptools, pip, pybind11' 2>/dev/null; then
  echo "skipped: pip, pybind11 or setuptools is not installed for $python"
  exit 77
fi
# A copy of what the package is built from, so that the build's own files
# stay out of the source tree.
mkdir -p "$scratch/tree"
cp -r "$tree/python" "$tree/src" "$tree/include" "$tree/CMakeLists.txt" \
  "$scratch/tree/"
rm -rf "$scratch/tree/python/build" "$scratch/tree/python/"*.egg-info
if ! NPY_NUM_BUILD_JOBS=2 PIP_NO_INDEX=1 "$python" -m pip install --quiet \
  --no-build-isolation --no-deps --target "$scratch/site" \
  "$scratch/tree/python" >"$scratch/pip.log" 2>&1; then
  cat "$scratch/pip.log"
  echo "0 passed, 1 failed"
  exit 1
fi
cd "$scratch"
PYTHONPATH="$scratch/site" DECKPROP_BINARY="$program" \
  PYTHONDONTWRITEBYTECODE=1 "$python" - <<'PY'
import deckprop, pathlib, sys
where = pathlib.Path(deckprop.__file__).resolve()
if "site" not in where.parts:
    print(f"the module came from {where}, not the installed copy")
    print("0 passed, 1 failed")
    sys.exit(1)
PY
PYTHONPATH="$scratch/site" DECKPROP_BINARY="$program" \
  PYTHONDONTWRITEBYTECODE=1 exec "$python" "$tree/tests/python/run_pytest.py"
