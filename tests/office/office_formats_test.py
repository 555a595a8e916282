#!/usr/bin/env python3
"""calc's and table's workbooks and draw's DXF read back by real readers.

Run by ctest with Debian's /usr/bin/python3 (python3-openpyxl,
python3-ezdxf): office_formats_test.py DECKPROP [plain|sanitized].  Expected values come from
the program's JSON (the same stored floats), the legacy report's printed
fields and units, and the profile's own dimensions; prints "N passed, M
failed" and exits 1 when a case fails, 77 when a reader is missing.
"""
import csv
import io
import json
import resource
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

try:
    import ezdxf
    import openpyxl
    from ezdxf import bbox
except ImportError as e:
    print(f"skipped: {e.name} is not installed (python3-openpyxl, python3-ezdxf)")
    sys.exit(77)

DECKPROP = sys.argv[1]
# The sanitizers' shadow memory and quarantine are no measure of the
# program's: a sanitized build streams a tenth of the rows, unmeasured.
SANITIZED = len(sys.argv) > 2 and sys.argv[2] == "sanitized"
PROFILE = ["--t", "1.2", "--w", "600", "--h", "75", "--b0", "200",
           "--b1", "118", "--b2", "58", "--f0", "20", "--d", "25"]
passed = failed = 0


def check(condition, what):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print("FAILED:", what)


def run(args, cwd, check_status=0):
    r = subprocess.run([DECKPROP] + args, cwd=cwd, capture_output=True)
    if check_status is not None and r.returncode != check_status:
        print("FAILED:", args, r.returncode, r.stderr.decode())
    return r


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def flat(obj, out):
    """The JSON's figures by key (keys are unique across its groups)."""
    for k, v in obj.items():
        if k == "datums":  # words about the figures, not figures
            continue
        if isinstance(v, dict):
            flat(v, out)
        else:
            out[k] = v
    return out


# The report's printed field of some figures and their units, as the legacy
# report writes them: t F6.2 (mm), A0E F9.4 (cm2), CY0 and IX F8.4.
FORMATS = {"t_mm": ("0.00", "mm"), "W_mm": ("0.00", "mm"),
           "A0E_cm2": ("0.0000", "cm2"), "CY0_cm": ("0.0000", "cm"),
           "IX_cm4": ("0.0000", "cm4"), "IXE_cm4": ("0.0000", "cm4")}


def calc_workbook(tmp):
    args = ["calc", "steel"] + PROFILE + ["--name", "=SUM(A1)"]
    run(args + ["--format", "xlsx", "--output", "deck.xlsx"], tmp)
    keys = next(csv.reader(io.StringIO(
        run(args + ["--format", "csv"], tmp).stdout.decode("utf-8-sig"))))
    figures = flat(json.loads(run(args + ["--format", "json"], tmp).stdout), {})
    wb = openpyxl.load_workbook(os.path.join(tmp, "deck.xlsx"))
    check(wb.sheetnames == ["断面性能", "入力"], f"sheet names {wb.sheetnames}")
    ws = wb["断面性能"]
    labels = [c.value for c in ws[1]]
    units = [c.value for c in ws[2]]
    row = ws[3]
    check(len(labels) == len(keys), "one column per CSV column")
    col = {k: i for i, k in enumerate(keys)}
    check(labels[col["t_mm"]] == "板厚 T", f"t's label {labels[col['t_mm']]}")
    check(labels[col["name"]] == "デッキの種類", "the name's label")
    check("全断面" in labels[col["IX_cm4"]] and "IX" in labels[col["IX_cm4"]],
          f"IX's label {labels[col['IX_cm4']]}")
    check("有効幅５０Ｔ" in labels[col["IXE_cm4"]], "IXE's label")
    for key, (fmt, unit) in FORMATS.items():
        check(row[col[key]].number_format == fmt,
              f"{key}: format {row[col[key]].number_format}, not {fmt}")
        check(units[col[key]] == unit, f"{key}: unit {units[col[key]]}")
    numbers = 0
    for key, i in col.items():
        if key in figures and isinstance(figures[key], float | int) \
                and not isinstance(figures[key], bool):
            value = row[i].value
            # The number the JSON shows, which reads back to the same
            # float, not the figure rounded to the report's decimals.
            ok = isinstance(value, float | int) and value == figures[key] \
                and f32(value) == f32(figures[key])
            check(ok, f"{key}: {value!r} is not the JSON's {figures[key]!r}")
            numbers += 1
    check(numbers > 40, f"only {numbers} figures compared")
    name = row[col["name"]]
    check(name.value == "=SUM(A1)" and name.data_type == "s",
          f"the name is a string: {name.value!r} {name.data_type}")
    check(ws.freeze_panes is not None and ws.freeze_panes[-1] == "3",
          f"frozen under the units: {ws.freeze_panes}")
    inputs = {r[1].value: r for r in wb["入力"].iter_rows(min_row=2)}
    check(inputs["--t"][2].value == 1.2 and inputs["--t"][3].value == "mm",
          "the inputs sheet has t as read")
    check(inputs["--name"][2].value == "=SUM(A1)", "and the name as typed")


def calc_refusals(tmp):
    r = run(["calc", "steel"] + PROFILE + ["--format", "xlsx"], tmp, 2)
    check(b"--output FILE" in r.stderr, "a workbook without --output refused")
    r = run(["calc", "steel"] + PROFILE + ["--output", "x.xlsx"], tmp, 2)
    check(not os.path.exists(os.path.join(tmp, "x.xlsx")),
          "--output without xlsx refused")
    # A folder that does not exist: nothing written, status 2.
    run(["calc", "steel"] + PROFILE + ["--format", "xlsx", "--output",
                                       "none/x.xlsx"], tmp, 2)
    check(not [f for f in os.listdir(tmp) if ".part-" in f],
          "no temporary file is left behind")


def workbook_failures(tmp):
    """A workbook that cannot be written whole is an error, and the old file
    stays; a checked table is refused rather than written without its
    check."""
    rows = ["family,t,W,H,B0,B1,B2,F0,D", "steel,1.2,600,75,200,118,58,20,25"]
    with open(os.path.join(tmp, "one.csv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    keep = os.path.join(tmp, "keep.xlsx")
    for args, limit in [
            (["table", "one.csv", "--thickness", "0.5:3:0.001"], 8192),
            (["table", "one.csv", "--slab", "80"], None)]:
        with open(keep, "w") as f:
            f.write("OLD")

        def limited(limit=limit):
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        r = subprocess.run([DECKPROP] + args + ["--format", "xlsx", "--output",
                                                "keep.xlsx"],
                           cwd=tmp, capture_output=True, preexec_fn=limited)
        check(r.returncode == 2, f"{args}: status {r.returncode}, not 2")
        with open(keep) as f:
            check(f.read() == "OLD", f"{args}: the old file is kept")
        check(not [n for n in os.listdir(tmp) if ".part-" in n],
              f"{args}: no temporary file is left behind")
    check(b"holds no span check" in r.stderr, "--slab to a workbook refused")


def table_workbook(tmp):
    rows = ["family,name,kind,t,W,H,B0,B1,B2,F0,D,grade",
            "steel,DP-75,DECK,1.2,600,75,200,118,58,20,25,",
            "steel,BAD,DECK,1..2,600,75,200,118,58,20,25,",
            "steel,WIDE,DECK,1.2,3E38,75,200,118,58,20,25,",
            "coated,+CMD,KEYS,1.2,600,75,200,118,58,20,25,ZPK80"]
    with open(os.path.join(tmp, "decks.csv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    run(["table", "decks.csv", "--format", "xlsx", "--output", "decks.xlsx"],
        tmp, 1)
    lines = [json.loads(l) for l in run(["table", "decks.csv", "--format",
                                         "json"], tmp, 1).stdout.splitlines()]
    wb = openpyxl.load_workbook(os.path.join(tmp, "decks.xlsx"))
    ws = wb["断面性能"]
    keys = next(csv.reader(io.StringIO(run(
        ["table", "decks.csv"], tmp, 1).stdout.decode("utf-8-sig"))))
    col = {k: i for i, k in enumerate(keys)}
    got = list(ws.iter_rows(min_row=3, values_only=True))
    check(len(got) == 4, f"{len(got)} rows, not 4")
    for line, cells in zip(lines, got):
        check(cells[col["line"]] == line["line"], "the input line")
        error = line["error"]
        if error is None:
            check(cells[col["error_code"]] is None, "no error code")
            check(f32(cells[col["IX_cm4"]]) ==
                  f32(flat(line, {})["IX_cm4"]), "IX of a computed row")
        else:
            check(cells[col["error_code"]] == error["code"],
                  f"code {cells[col['error_code']]} for {error['code']}")
            check(cells[col["error"]] == error["message"], "the message")
            check(cells[col["IX_cm4"]] is None, "no figures in an error row")
    codes = [c[col["error_code"]] for c in got]
    check(codes == [None, "F6103", "M6104", None],
          f"a refused and a faulted row: {codes}")
    check(got[3][col["name"]] == "+CMD", "a formula-looking name as a string")
    columns = [r[1] for r in wb["入力"].iter_rows(min_row=2, values_only=True)]
    check("decks.csv" in [r[2] for r in wb["入力"].iter_rows(
        min_row=2, values_only=True)] and "grade" in columns,
        "the inputs sheet names the file and the columns")


def check_workbooks(tmp):
    """check's workbook: the deck, the check's or span table's sheet, the
    options; each longest span the JSON's."""
    args = ["check", "steel"] + PROFILE + ["--slab", "80"]
    run(args + ["--format", "xlsx", "--output", "check.xlsx"], tmp)
    doc = json.loads(run(args + ["--format", "json"], tmp).stdout)
    wb = openpyxl.load_workbook(os.path.join(tmp, "check.xlsx"))
    check(wb.sheetnames == ["断面性能", "入力", "荷重・応力"],
          f"check's sheets {wb.sheetnames}")
    rows = list(wb["荷重・応力"].iter_rows(values_only=True))
    got = dict(zip(rows[0], rows[1]))
    check(got.get("longest_span_mm") == doc["longest_span_mm"],
          f"longest span {got.get('longest_span_mm')}, JSON {doc['longest_span_mm']}")
    check(got.get("slab_mm") == 80 and got.get("verdict") is not None,
          "the slab and the verdict")
    options = [r[1] for r in wb["入力"].iter_rows(values_only=True)]
    check("--slab" in options and "--t" in options, "check's options listed")

    args = ["check", "steel"] + PROFILE + ["--slab", "80:120:20",
                                           "--supports", "1,2,3"]
    run(args + ["--format", "xlsx", "--output", "spans.xlsx"], tmp)
    doc = json.loads(run(args + ["--format", "json"], tmp).stdout)
    wb = openpyxl.load_workbook(os.path.join(tmp, "spans.xlsx"))
    check(wb.sheetnames[-1] == "スパン表", f"span table's sheets {wb.sheetnames}")
    rows = list(wb["スパン表"].iter_rows(values_only=True))
    head = rows[0]
    check(head[0] == "slab_mm", f"the span table's first column {head[0]!r}")
    for row, want in zip(rows[1:], doc["rows"]):
        check(row[0] == want["slab_mm"], f"slab {row[0]}")
        for s in want["spans"]:
            i = head.index(f"longest_span_{s['supports']}_mm")
            check(row[i] == s["longest_span_mm"],
                  f"slab {row[0]}, supports {s['supports']}: {row[i]}")
    check(len(rows) == 1 + len(doc["rows"]) == 4, f"{len(rows)} rows")


def large_table(tmp):
    """100,000 rows stream through in bounded memory."""
    n = 10000 if SANITIZED else 100000
    path = os.path.join(tmp, "large.csv")
    with open(path, "w") as f:
        f.write("family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n")
        for i in range(n):
            f.write(f"steel,D{i},DECK,{1 + (i % 7) / 10},600,75,200,118,58,20,25,\n")
    # The child's peak (ru_maxrss) counts the memory of the process it was
    # forked from too, until it runs the program: a small interpreter of its
    # own starts it, not this one, which holds the readers.
    measure = ("import resource, subprocess, sys\n"
               "r = subprocess.run(sys.argv[1:], capture_output=True)\n"
               "print(r.returncode, resource.getrusage("
               "resource.RUSAGE_CHILDREN).ru_maxrss)\n"
               "sys.stderr.write(r.stderr.decode())\n")
    r = subprocess.run([sys.executable, "-S", "-c", measure, DECKPROP, "table",
                        "large.csv", "--jobs", "2", "--format", "xlsx",
                        "--output", "large.xlsx"], cwd=tmp, capture_output=True)
    status, peak_kib = (int(x) for x in r.stdout.split())
    check(status == 0, f"the large table: {r.stderr.decode()[:200]}")
    if not SANITIZED:
        check(peak_kib < 64 * 1024, f"peak memory {peak_kib} KiB, over 64 MiB")
    print(f"{n} rows: peak {peak_kib / 1024:.1f} MiB"
          + (" (sanitized: not bounded)" if SANITIZED else ""))
    with zipfile.ZipFile(os.path.join(tmp, "large.xlsx")) as z:
        check(z.testzip() is None, "the large workbook's zip is sound")
    ws = openpyxl.load_workbook(os.path.join(tmp, "large.xlsx"),
                                read_only=True)["断面性能"]
    check(ws.max_row == n + 2, f"{ws.max_row} rows, not {n + 2}")


def libreoffice(tmp):
    soffice = shutil.which("soffice")
    if soffice is None:
        print("skipped: the LibreOffice round trip (soffice is not installed)")
        return
    # The CSV filter's options: comma, double quote, UTF-8 (76), from row
    # 1, ..., and the cells' text as shown (the last), so that the number
    # formats are read as LibreOffice applies them.
    csv_filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"
    r = subprocess.run([soffice, "--headless", "--convert-to", csv_filter,
                        "--outdir", tmp, os.path.join(tmp, "deck.xlsx")],
                       capture_output=True, timeout=120)
    check(r.returncode == 0, "soffice converts the workbook")
    with open(os.path.join(tmp, "deck.csv"), encoding="utf-8",
              errors="replace") as f:
        rows = list(csv.reader(f))
    check(len(rows) >= 3 and rows[0][3] == "板厚 T" and rows[1][3] == "mm",
          f"the label and unit rows: {rows[:2]}")
    check(len(rows) >= 3 and rows[2][3:5] == ["1.20", "600.00"],
          f"t and W shown as the report prints them: {rows[2][:5]}")


def dxf_drawing(tmp, family, extra, sheet=False):
    args = ["draw", family] + PROFILE + extra + ["--format", "dxf",
                                                 "--output", "deck.dxf"]
    if sheet:
        args.append("--sheet")
    run(args, tmp)
    figures = flat(json.loads(run(["calc", family] + PROFILE + extra +
                                  ["--format", "json"], tmp).stdout), {})
    doc = ezdxf.readfile(os.path.join(tmp, "deck.dxf"))
    auditor = doc.audit()
    check(not auditor.errors, f"{family}: audit errors {auditor.errors}")
    check(doc.units == 4, "millimetres")
    layers = {l.dxf.name for l in doc.layers}
    wanted = {"PLATE", "NOT_IN_50T", "CENTROID", "DIMENSION", "TEXT"}
    check(wanted <= layers, f"layers {layers}")
    msp = doc.modelspace()
    plate = msp.query('*[layer=="PLATE"]')
    box = bbox.extents(plate)
    if not sheet:
        check(abs(box.size.x - 200) < 1e-6, f"width {box.size.x}, not B0")
    check(abs(box.size.y - 75) < 1e-6, f"height {box.size.y}, not H")
    radii = {round(a.dxf.radius, 6) for a in plate.query("ARC")}
    t = 1.2
    if family == "steel":
        # Every bend: inner radius t, outer 2t.
        check(radii == {round(t, 6), round(2 * t, 6)}, f"radii {radii}")
    else:
        check(len(radii) == 2, f"two radii {radii}")
    check(len(msp.query('*[layer=="NOT_IN_50T"]')) > 0, "uncounted parts")
    levels = sorted(round(l.dxf.start.y, 3) for l in
                    msp.query('LINE[layer=="CENTROID"]'))
    # The coated deck's CY0E is above the core's underside, Teq/2 up.
    lift = figures.get("Teq_mm", 0) / 2
    expected = sorted([round(figures["CY0_cm"] * 10, 3),
                       round(figures["CY0E_cm"] * 10 + lift, 3)])
    check(all(abs(a - b) < 2e-3 for a, b in zip(levels, expected))
          and len(levels) == 2, f"centroid lines at {levels}, not {expected}")
    texts = [e.dxf.text for e in msp.query("TEXT")]
    title = "スチ―ル・デッキプレ－ト" if family == "steel" else "ソネリカ－・デッキプレ－ト"
    check(any(title in s for s in texts), f"the Japanese title: {texts[-6:]}")
    return doc


def main():
    with tempfile.TemporaryDirectory() as tmp:
        calc_workbook(tmp)
        calc_refusals(tmp)
        table_workbook(tmp)
        workbook_failures(tmp)
        check_workbooks(tmp)
        large_table(tmp)
        libreoffice(tmp)
        dxf_drawing(tmp, "steel", ["--name", "デッキ75"])
        doc = dxf_drawing(tmp, "coated", ["--grade", "ZPK80"])
        check("PLATE_CORE" in {l.dxf.name for l in doc.layers}, "the core")
        dxf_drawing(tmp, "steel", [], sheet=True)
        with open(os.path.join(tmp, "deck.dxf"), "rb") as f:
            head = f.read(200)
        check(b"ANSI_932" in head and b"AC1009" in head, "R12, code page 932")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
