#!/usr/bin/env python3
"""scripts/check-includes: the real tree keeps to its rule; a copy of it with
wrong includes fails, naming exactly those lines; and the rule's table is
read as doc/ARCHITECTURE.md says (remarks, shared rows, `x/*`, nothing,
everything, public headers, the longest folder), on small trees made here.

    tests/include_rule_test.py SOURCE_DIR
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(sys.argv[1]).resolve()
checker = source / "scripts" / "check-includes"
passed = failed = 0


def expect(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL {name}\n{detail}")


def run(*args, cwd=None):
    r = subprocess.run([sys.executable, str(checker), *map(str, args)],
                       capture_output=True, text=True, cwd=cwd)
    return r.returncode, r.stdout, r.stderr


def problems(stderr):
    """The problem lines, without the closing count."""
    return [l for l in stderr.splitlines() if not l.startswith("check-includes:")]


def head(problem):
    """A problem up to its explanation in parentheses."""
    return problem.split(" (")[0]


def make_tree(root, doc, files):
    (root / "doc").mkdir(parents=True)
    (root / "doc" / "ARCHITECTURE.md").write_text(doc, encoding="utf-8")
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text, encoding="utf-8")


# The real tree, with no argument and from another folder: the default root
# is the repository, not the working directory.
with tempfile.TemporaryDirectory() as elsewhere:
    status, out, err = run(cwd=elsewhere)
expect("the real tree keeps to doc/ARCHITECTURE.md",
       status == 0 and len(out.splitlines()) == 1 and err == ""
       and out.startswith("check-includes: ") and " 0 includes" not in out,
       f"status {status}\nstdout:\n{out}\nstderr:\n{err}")

# A copy of the real tree and its rule, with wrong includes among right
# ones: exactly the wrong lines are named.
with tempfile.TemporaryDirectory() as scratch:
    root = Path(scratch)
    shutil.copytree(source / "src", root / "src")
    shutil.copytree(source / "include", root / "include")
    (root / "doc").mkdir()
    shutil.copy(source / "doc" / "ARCHITECTURE.md", root / "doc")
    (root / "src/web/serve/x.cc").write_text(
        '#include "web/serve/api.h"\n'
        '#include "legacy/runtime/y.h"\n'
        '#include "deck_io/deck_request.h"\n'
        '#include "render/html/html_report.h"\n')
    (root / "src/core/x.cc").write_text(
        '#include "core/extended.h"\n'
        '#include "deckprop/deckprop.h"\n'
        '#include "text/y.h"\n')
    (root / "src/text/x.cc").write_text(
        '#include "deckprop/deckprop.h"\n'
        '  #  include "legacy/program/shell.h"\n')
    (root / "src/commands/x.cc").write_text(
        '#include "legacy/program/start_up.h"\n'
        '#include "web/serve/api.h"\n')
    status, out, err = run(root)
    got = problems(err)
    wanted = [
        "src/commands/x.cc:2: folder commands may not include web/serve",
        "src/core/x.cc:3: folder core may not include text",
        "src/text/x.cc:2: folder text may not include legacy/program",
        "src/web/serve/x.cc:2: folder web/serve may not include "
        "legacy/runtime",
    ]
    expect("wrong includes in a copy of the tree fail, each named",
           status == 1 and sorted(map(head, got)) == wanted and out == "",
           f"status {status}\nwanted:\n" + "\n".join(wanted) +
           "\ngot:\n" + "\n".join(got))
    serve_line = [p for p in got if p.startswith("src/web/serve/x.cc:2:")]
    expect("a problem says what the folder may use",
           serve_line == [
               'src/web/serve/x.cc:2: folder web/serve may not include '
               'legacy/runtime ("legacy/runtime/y.h"; it may use core, '
               'deck_io, render/draw, render/dxf, render/html, render/xlsx, '
               'table, text)'],
           "\n".join(serve_line))

# A small rule of the checker's own, among prose and another table, and
# one file per case: (file, its include, the problem up to its
# explanation, or None where the include is allowed).
RULE = """# Layers

Some words before the table | with a pipe.

| name | meaning |
| --- | --- |
| `a` | a glossary, not the rule |

| folder | what lives there | may use |
|:---|---|---:|
| `a/`, `include/pub/` | the bottom, and its public header | nothing |
| `b/` | over a | `a` (its values, in parentheses: `zz`) |
| `c/x/`, `c/y/` | share a row | `b`, `a` |
| `d/` | every c, not b | `c/*` |
| `e` | the top | everything |
| `p/`, `p/q/` | nested | nothing |
| `r/` | uses p only | `p` |
| `s/` | plain words | a, b (no backticks) |

Words after the table.
"""
CASES = [
    ("src/a/own.h", "a/other.h", None),
    ("src/a/up.cc", "b/x.h", "src/a/up.cc:1: folder a may not include b"),
    ("src/a/bare.cc", "x.h", 'src/a/bare.cc:1: "x.h" names no folder of the table'),
    ("src/a/dots.cc", "../b/x.h",
     'src/a/dots.cc:1: "../b/x.h" names no folder of the table'),
    ("src/a/pub.cc", "pub/api.h", None),
    ("include/pub/api.h", "b/x.h",
     "include/pub/api.h:1: folder a may not include b"),
    ("src/b/down.cc", "a/x.h", None),
    ("src/b/pub.cc", "pub/api.h", None),
    ("src/b/remark.cc", "zz/x.h",
     'src/b/remark.cc:1: "zz/x.h" names no folder of the table'),
    ("src/c/x/b.cc", "b/x.h", None),
    ("src/c/x/sibling.cc", "c/y/x.h",
     "src/c/x/sibling.cc:1: folder c/x may not include c/y"),
    ("src/c/y/a.cc", "a/x.h", None),
    ("src/c/x/parent.cc", "c/x.h", 'src/c/x/parent.cc:1: "c/x.h" names no '
     "folder of the table"),
    ("src/d/cx.cc", "c/x/h.h", None),
    ("src/d/cy.cc", "c/y/h.h", None),
    ("src/d/b.cc", "b/x.h", "src/d/b.cc:1: folder d may not include b"),
    ("src/d/pub.cc", "pub/api.h", "src/d/pub.cc:1: folder d may not include a"),
    ("src/e/any.cc", "d/x.h", None),
    ("src/e/pub.cc", "pub/api.h", None),
    ("src/p/q/x.cc", "p/x.h", "src/p/q/x.cc:1: folder p/q may not include p"),
    ("src/p/x.cc", "p/q/x.h", "src/p/x.cc:1: folder p may not include p/q"),
    ("src/r/p.cc", "p/x.h", None),
    ("src/r/pq.cc", "p/q/deeper/x.h", "src/r/pq.cc:1: folder r may not include p/q"),
    ("src/s/b.cc", "b/x.h", None),
    ("src/s/c.cc", "c/x/x.h", "src/s/c.cc:1: folder s may not include c/x"),
    ("src/a/angle.cc", None, "src/a/angle.cc:2: folder a may not include b"),
]
with tempfile.TemporaryDirectory() as scratch:
    root = Path(scratch)
    files = {f: f'#include "{inc}"\n' for f, inc, _ in CASES if inc}
    # Angle brackets: a package's header is not the rule's, a folder's is.
    files["src/a/angle.cc"] = '#include <vector>  // "b/x.h"\n#include <b/x.h>\n'
    make_tree(root, RULE, files)
    status, out, err = run(root)
    got = sorted(map(head, problems(err)))
    wanted = sorted(p for _, _, p in CASES if p)
    missed = [p for p in wanted if p not in got]
    extra = [p for p in got if p not in wanted]
    expect("the rule's table read as written",
           status == 1 and not missed and not extra,
           f"status {status}\nmissed:\n" + "\n".join(missed) +
           "\nnot wanted:\n" + "\n".join(extra))
    for f, _, p in CASES:
        if p:
            (root / f).write_text("// mended\n")
    status, out, err = run(root)
    expect("the same tree, its includes mended, passes",
           status == 0 and err == "" and len(out.splitlines()) == 1,
           f"status {status}\n{out}{err}")

# Faults of the tree or of its table: (case, rule text, files, the
# problems wanted up to their explanations).
SMALL = """| folder | what lives there | may use |
| --- | --- | --- |
| `a/` | bottom | nothing |
| `b/` | top | `a` |
"""
BOTH = {"src/a/x.cc": "", "src/b/x.cc": '#include "a/x.h"\n'}
TREE_CASES = [
    ("a folder of src/ missing from the table", SMALL,
     {**BOTH, "src/f/x.cc": '#include "a/x.h"\n'},
     ["src/f: folder f is not in the table of doc/ARCHITECTURE.md"]),
    ("a folder inside a folder of the table", SMALL,
     {**BOTH, "src/b/sub/x.h": ""},
     ["src/b/sub: folder b/sub is not in the table of doc/ARCHITECTURE.md"]),
    ("a row whose folder holds no sources",
     SMALL + "| `g/` | gone | `a` |\n", BOTH,
     ["doc/ARCHITECTURE.md:5: folder g holds no sources in src/"]),
    ("a may-use naming no folder",
     SMALL.replace("| `a` |", "| `a`, `aa` |"), BOTH,
     ["doc/ARCHITECTURE.md:4: 'aa' is no folder of the table"]),
    ("a glob matching no folder",
     SMALL.replace("| `a` |", "| `z/*` |"), BOTH,
     ["doc/ARCHITECTURE.md:4: 'z/*' matches no folder of the table",
      "src/b/x.cc:1: folder b may not include a"]),
    ("a folder in two rows", SMALL + "| `a/` | again | `b` |\n", BOTH,
     ["doc/ARCHITECTURE.md:5: folder a is in the table already"]),
    ("no rule table", "| folder | uses |\n| --- | --- |\n| `a` | `b` |\n",
     BOTH, ["doc/ARCHITECTURE.md: no table with the columns 'folder' and "
            "'may use'"]),
    ("two rule tables", SMALL + "\n" + SMALL, BOTH,
     ["doc/ARCHITECTURE.md: more than one table with the columns 'folder' "
      "and 'may use'"]),
    ("a public header folder that is not there",
     SMALL.replace("| `a/` |", "| `a/`, `include/gone/` |"), BOTH,
     ["doc/ARCHITECTURE.md:3: include/gone is no folder of the tree"]),
]
for name, rule, files, wanted in TREE_CASES:
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        make_tree(root, rule, files)
        status, out, err = run(root)
        got = sorted(map(head, problems(err)))
        expect(name, status == 1 and got == sorted(wanted),
               f"status {status}\nwanted:\n" + "\n".join(wanted) +
               "\ngot:\n" + "\n".join(got))
with tempfile.TemporaryDirectory() as scratch:
    status, out, err = run(Path(scratch))
    expect("a tree without doc/ARCHITECTURE.md fails",
           status == 1 and "doc/ARCHITECTURE.md: cannot be read" in err, err)

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
