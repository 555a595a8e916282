#!/usr/bin/env python3
"""scripts/install-deps: --run-only names what building and running the
programs needs (the compiler, CMake, Ninja and the packages of the libraries
CMakeLists.txt finds outside its tests and benchmarks) and no package only
the tests need; the plain list names both.  With dpkg-query, apt-get, sudo
and npm replaced by stand-ins that write down their calls, a run installs
exactly the missing packages of its list, a dry run installs nothing, and
nothing is installed when everything is.  The run preset's configuration
succeeds with the test packages taken away.

    tests/install_deps_test.py SOURCE_DIR CMAKE
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(sys.argv[1]).resolve()
cmake = sys.argv[2]
script = source / "scripts" / "install-deps"
passed = failed = 0


def expect(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL {name}\n{detail}")


# What only the tests need: GoogleTest, the benchmarks, the clang tools of
# the fuzz targets and the static checks, the browser tests (Chromium, its
# fonts, poppler-utils, Node.js and npm, and puppeteer-core by npm ci), the
# load test and nginx, its yardstick, curl for the README's examples of the
# API, the tests written in Python, and the Python module with its tests.
TEST_ONLY = {"libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang",
             "libclang-rt-14-dev", "clang-tidy", "cppcheck", "chromium",
             "fonts-noto-cjk", "poppler-utils", "nodejs", "npm", "wrk",
             "nginx", "curl", "python3", "npm-ci", "python3-dev",
             "pybind11-dev", "python3-pybind11", "python3-numpy",
             "python3-pandas", "python3-pytest", "python3-pip",
             "python3-setuptools"}
# The Debian package of each thing CMakeLists.txt finds (Threads is glibc's,
# which comes with g++; util too).
PACKAGE_OF = {"CLI11": "libcli11-dev", "nlohmann_json": "nlohmann-json3-dev",
              "Threads": "g++", "OpenSSL": "libssl-dev",
              "PkgConfig": "pkg-config", "cpp-httplib": "libcpp-httplib-dev",
              "csv": "libcsv-dev", "GTest": "libgtest-dev",
              "benchmark": "libbenchmark-dev", "Python3": "python3",
              "node": "nodejs"}
BUILD_TOOLS = {"g++", "cmake", "ninja-build"}


def finds():
    """(name, inside a tests' or benchmarks' block) of each find_package,
    pkg_check_modules, find_library and find_program of CMakeLists.txt."""
    found = []
    blocks = []
    for line in (source / "CMakeLists.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if m := re.match(r"if\((.*)\)$", line):
            blocks.append(m.group(1))
        elif line.startswith("endif("):
            blocks.pop()
        test_block = any(re.search(r"DECKPROP_(TESTS|BENCHMARKS)\b", b)
                         for b in blocks)
        if m := re.match(r"find_package\((\w+)", line):
            found.append((m.group(1), test_block))
        elif m := re.match(r"pkg_check_modules\(\w+ .*?([\w.-]+)\)$", line):
            found.append((m.group(1), test_block))
        elif m := re.match(r"find_library\(\w+ NAMES (?:lib)?(\w+)", line):
            found.append((m.group(1), test_block))
        elif m := re.match(r"find_program\(\w+ (?:NAMES )?([\w-]+)", line):
            if m.group(1) != "clang-tidy":  # an option's, a test package
                found.append((m.group(1), test_block))
    return found


def dry_run(*args, env=None, program=script):
    r = subprocess.run([str(program), *args, "--dry-run"], capture_output=True,
                       text=True, env=env)
    listed = {}
    bad = []
    for line in r.stdout.splitlines():
        name, _, state = line.partition(" ")
        if state in ("installed", "missing"):
            listed[name] = state
        else:
            bad.append(line)
    return r.returncode, listed, bad, r.stderr


# The lists on this machine, whatever is installed.
status, run_list, bad, _ = dry_run("--run-only")
expect("--run-only --dry-run succeeds, one `NAME installed|missing` a line",
       status == 0 and not bad and run_list, f"{status} {bad}")
named = TEST_ONLY & set(run_list)
expect("--run-only names no package only the tests need", not named,
       f"named: {sorted(named)}")
status, full_list, bad, _ = dry_run()
expect("the plain --dry-run succeeds", status == 0 and not bad, f"{status} {bad}")
expect("the plain list names every package the tests need",
       TEST_ONLY <= set(full_list),
       f"left out: {sorted(TEST_ONLY - set(full_list))}")
expect("the plain list names every package of --run-only",
       set(run_list) <= set(full_list),
       f"left out: {sorted(set(run_list) - set(full_list))}")
expect("--run-only names the compiler, CMake and Ninja",
       BUILD_TOOLS <= set(run_list), f"{sorted(run_list)}")
status, deb_list, _, _ = dry_run("--run-only", "--deb")
expect("--deb adds dpkg-dev (dpkg-shlibdeps) and no test package",
       status == 0 and "dpkg-dev" in deb_list and set(run_list) < set(deb_list)
       and not TEST_ONLY & set(deb_list), f"{sorted(deb_list)}")

found = finds()
expect("CMakeLists.txt's finds are read (CLI11 outside the tests, GTest inside)",
       ("CLI11", False) in found and ("GTest", True) in found, f"{found}")
for name, test_block in found:
    package = PACKAGE_OF.get(name)
    if package is None:
        expect(f"{name} has a package in this test's table", False)
    elif test_block:
        expect(f"{name} (tests) is in the plain list as {package}",
               package in full_list)
    else:
        expect(f"{name} (the programs) is in --run-only as {package}",
               package in run_list and package not in TEST_ONLY)

status, _, _, _ = dry_run("--run-only", "--bogus")
expect("an unknown option is a usage error", status == 2)

# Stand-ins: dpkg-query knows the packages of STUB_INSTALLED (or none),
# apt-get, sudo and npm write their calls into calls.log; apt-get install
# makes npm.
with tempfile.TemporaryDirectory() as tmp:
    tmp = Path(tmp)
    stubs = tmp / "bin"
    stubs.mkdir()
    log = tmp / "calls.log"
    stub_npm = f"#!/bin/sh\necho \"npm $* in $(pwd)\" >> {log}\n"
    (stubs / "dpkg-query").write_text(
        "#!/bin/sh\nshift 2\nfor p; do case \" $STUB_INSTALLED \" in\n"
        "  *\" $p \"*) echo \"$p installed\" ;; esac; done\n")
    (stubs / "apt-get").write_text(
        f"#!/bin/sh\necho \"apt-get $*\" >> {log}\n"
        f"case \" $* \" in *\" npm \"*) printf '%s' '{stub_npm}' > {stubs}/npm;"
        f" chmod +x {stubs}/npm ;; esac\n")
    (stubs / "sudo").write_text(f"#!/bin/sh\necho sudo >> {log}\nexec \"$@\"\n")
    (stubs / "id").write_text("#!/bin/sh\necho 1000\n")
    for stub in stubs.iterdir():
        stub.chmod(0o755)
    # A copy of the script, in a tree whose tests/browser has no
    # node_modules yet, so that the plain run has npm ci to do.
    tree = tmp / "tree"
    (tree / "scripts").mkdir(parents=True)
    (tree / "tests" / "browser").mkdir(parents=True)
    copy = tree / "scripts" / "install-deps"
    shutil.copy(script, copy)
    # No real npm may be seen: PATH is the stand-ins and the folders of
    # the shell's tools, without npm, symlinked into one.
    tools = tmp / "tools"
    tools.mkdir()
    for tool in ("bash", "sh", "cat", "grep", "dirname", "chmod", "printf",
                 "pwd", "env"):
        where = shutil.which(tool)
        if where:
            (tools / tool).symlink_to(where)

    def run(*args, installed=""):
        log.write_text("")
        (stubs / "npm").unlink(missing_ok=True)
        env = {"PATH": f"{stubs}:{tools}", "STUB_INSTALLED": installed,
               "HOME": str(tmp)}
        r = subprocess.run([str(tools / "bash"), str(copy), *args],
                           capture_output=True, text=True, env=env)
        return r.returncode, log.read_text().splitlines(), r.stderr

    def installs(calls):
        """The packages of the apt-get install calls."""
        got = []
        for call in calls:
            words = call.split()
            if words[:2] == ["apt-get", "install"]:
                got += [w for w in words[2:] if not w.startswith("-")]
        return got

    status, calls, err = run("--run-only")
    expect("--run-only with nothing installed installs exactly its list, "
           "through sudo, after apt-get update",
           status == 0 and sorted(installs(calls)) == sorted(run_list)
           and "apt-get update" in calls and "sudo" in calls
           and calls.index("apt-get update") < next(
               i for i, c in enumerate(calls) if c.startswith("apt-get install")),
           f"{status} {calls} {err}")
    expect("--run-only runs no npm", not any(c.startswith("npm") for c in calls),
           f"{calls}")

    status, calls, err = run()
    expect("the plain run installs the whole list and runs npm ci in "
           "tests/browser",
           status == 0 and set(installs(calls)) == set(full_list) - {"npm-ci"}
           and f"npm ci --no-audit --no-fund in {tree}/tests/browser" in calls,
           f"{status} {calls} {err}")

    status, calls, err = run("--run-only", installed=" ".join(run_list))
    expect("nothing is installed when everything is (no apt-get, no sudo)",
           status == 0 and calls == [], f"{status} {calls} {err}")

    some = sorted(run_list)[:2]
    rest = [p for p in run_list if p not in some]
    status, calls, err = run("--run-only", installed=" ".join(rest))
    expect("only the missing packages are installed",
           status == 0 and sorted(installs(calls)) == some,
           f"{status} {calls} {err}")

    status, calls, err = run("--run-only", "--dry-run", installed=" ".join(rest))
    expect("a dry run installs nothing and says what it would",
           status == 0 and calls == []
           and f"would install: {' '.join(p for p in run_list if p in some)}"
           in err, f"{status} {calls} {err}")

    # The programs configure without the test packages: each find of one is
    # made to fail (CMAKE_DISABLE_FIND_PACKAGE_*), as its absence would.
    disabled = [f"-DCMAKE_DISABLE_FIND_PACKAGE_{p}=ON"
                for p in ("GTest", "GMock", "benchmark", "Python3")]

    def configure(tests):
        build = tmp / f"build-{tests}"
        r = subprocess.run([cmake, "-S", str(source), "-B", str(build), "-G",
                            "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                            f"-DDECKPROP_TESTS={tests}",
                            "-DDECKPROP_BENCHMARKS=OFF", *disabled],
                           capture_output=True, text=True)
        return r.returncode, r.stderr

    status, err = configure("OFF")
    expect("the programs configure with the test packages absent",
           status == 0, err)
    status, err = configure("ON")
    expect("... and the tests do not (the absence is felt)",
           status != 0 and "GTest" in err, err)

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
