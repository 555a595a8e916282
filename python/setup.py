"""Builds the module deckprop._deckprop from deckprop's sources: the
binding (python/src) and the libraries it uses (src/core, src/text,
src/deck_io, src/render/draw, the table's header reader and its sweeps), compiled as
the CMake build compiles them, and linked with Debian's libcsv (C++20, -ffp-contract=off, never
-ffast-math), so that the figures are calc's bit for bit."""

import re
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension, ParallelCompile
from setuptools import setup

here = Path(__file__).resolve().parent
top = here.parent
version = re.search(r"project\(deckprop VERSION ([0-9.]+)",
                    (top / "CMakeLists.txt").read_text()).group(1)

sources = ["src/deckprop_module.cc"]
for folder in ("core", "text", "deck_io", "render/draw"):
    sources += sorted(f"../src/{folder}/{p.name}"
                      for p in (top / "src" / folder).glob("*.cc"))
sources.append("../src/table/table_header.cc")
sources.append("../src/table/thickness_sweep.cc")

ParallelCompile("NPY_NUM_BUILD_JOBS").install()
setup(
    version=version,
    ext_modules=[Pybind11Extension(
        "deckprop._deckprop", sources,
        include_dirs=["../src", "../include"],
        cxx_std=20,
        define_macros=[("DECKPROP_VERSION", f'"{version}"')],
        libraries=["csv"],  # Debian's libcsv: the figures' CSV (deck_io)
        extra_compile_args=["-ffp-contract=off", "-fno-semantic-interposition",
                            "-O2"],
    )],
)
