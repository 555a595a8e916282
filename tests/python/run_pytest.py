#!/usr/bin/python3
"""Runs the Python module's tests (pytest) as ctest runs a script: prints
`N passed, M failed` and exits 0 only when every test ran and passed; 77
(skipped) where pytest, numpy or pandas is not installed.  pytest's own
statuses: 1 a test failed, 2 interrupted, 3 an internal error, 4 a usage
error, 5 no test collected — each a failure here."""

import importlib.util
import pathlib
import sys

missing = [m for m in ("pytest", "numpy", "pandas") if importlib.util.find_spec(m) is None]
if missing:
    print(f"skipped: {', '.join(missing)} not installed for {sys.executable}")
    sys.exit(77)

import pytest  # noqa: E402


class Count:
    def __init__(self):
        self.passed = self.failed = 0

    def pytest_runtest_logreport(self, report):
        if report.when == "call" and report.passed:
            self.passed += 1
        elif report.failed:
            self.failed += 1


count = Count()
here = pathlib.Path(__file__).resolve().parent
status = pytest.main(["-q", "-p", "no:cacheprovider", str(here), *sys.argv[1:]],
                     plugins=[count])
print(f"{count.passed} passed, {count.failed} failed")
sys.exit(0 if status == 0 and count.failed == 0 and count.passed > 0 else 1)
