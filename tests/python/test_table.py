"""deckprop.table: 100,000 decks from numpy arrays against `deckprop table`
reading the same decks as CSV text, against calc one by one, and from the
other kinds of input; the GIL released while it computes."""

import io
import subprocess
import threading

import numpy as np
import pytest

import deckprop
from conftest import WORKED

ROWS = 100_000
DIMS = ("t", "W", "H", "B0", "B1", "B2", "F0", "D")


@pytest.fixture(scope="module")
def decks():
    """100,000 decks of both families and kinds, each dimension with two
    decimals; one row in 50 has a negative or missing thickness, one in 200
    end widths whose sum overflows (M6104), a few an unknown grade."""
    rng = np.random.default_rng(2025)
    n = ROWS
    t = rng.uniform(0.4, 3.2, n)
    B0 = rng.uniform(120, 320, n)
    cols = {
        "t": t, "W": rng.uniform(300, 1000, n), "H": rng.uniform(4 * t + 10, 160),
        "B0": B0, "B1": rng.uniform(0.3, 0.7, n) * B0,
        "B2": rng.uniform(0.05, 0.4, n) * B0, "F0": rng.uniform(0, 40, n),
        "D": rng.uniform(0, 40, n)}
    cols = {k: np.round(v, 2) for k, v in cols.items()}
    cols["t"][::50] = -cols["t"][::50]
    cols["F0"][7::200] = 3e38
    cols["D"][7::200] = 3e38
    family = np.where(rng.random(n) < 0.5, "steel", "coated").astype(object)
    kind = np.where(rng.random(n) < 0.5, "DECK", "KEYS").astype(object)
    grades = np.array(["ZPK00", "ZPK40", "ZPK80", "ZPK120", "ZPK200", "ZPK90"])
    grade = grades[rng.integers(0, 6, n)].astype(object)
    grade[family == "steel"] = ""
    return {"family": family, "kind": kind, "grade": grade, **cols}


def text_of(value):
    return "3E38" if value == 3e38 else f"{value:.2f}"


@pytest.fixture(scope="module")
def cli_rows(decks, deckprop_binary):
    """`deckprop table --format csv` of the same decks written as text."""
    out = io.StringIO()
    out.write("family,kind,grade," + ",".join(DIMS) + "\n")
    columns = [decks["family"], decks["kind"], decks["grade"]] + \
        [[text_of(v) for v in decks[d].tolist()] for d in DIMS]
    out.writelines(",".join(row) + "\n" for row in zip(*columns))
    r = subprocess.run([deckprop_binary, "table", "--format", "csv"],
                       input=out.getvalue().encode(), capture_output=True)
    assert r.returncode == 1, r.stderr[-300:]  # some rows are refused
    pandas = pytest.importorskip("pandas")
    return pandas.read_csv(io.BytesIO(r.stdout), encoding="utf-8-sig",
                           float_precision="round_trip", dtype={"error_code": str})


@pytest.fixture(scope="module")
def frame(decks):
    return deckprop.table(decks)


def test_a_hundred_thousand_rows_equal_the_programs_table(frame, cli_rows):
    """Every figure of every row, as float32 bits (NaN where the program's
    cell is empty), and every row's error code, in input order."""
    assert len(frame) == ROWS == len(cli_rows)
    figure_keys = [k for k in frame.columns if k not in ("error", "message")]
    assert set(figure_keys) <= set(cli_rows.columns)
    for key in figure_keys:
        assert frame[key].dtype == np.float32, key
        want = cli_rows[key].to_numpy(dtype=np.float64).astype(np.float32)
        got = frame[key].to_numpy()
        same = (got.view(np.uint32) == want.view(np.uint32)) | \
            (np.isnan(got) & np.isnan(want))
        assert same.all(), (key, np.flatnonzero(~same)[:5])
    codes = cli_rows["error_code"].fillna("").tolist()
    assert frame["error"].tolist() == codes
    assert {"INPUT", "M6104"} <= set(codes)
    assert (frame["error"] == "").sum() > ROWS * 0.8  # mostly decks
    # A row with an error has no figures but its dimensions once they were
    # read (a fault, a bend that does not fit), as the program's row.
    bad = frame["error"] != ""
    dimensions = [f"{d}_mm" for d in DIMS]
    others = [k for k in figure_keys if k not in dimensions]
    assert frame.loc[bad, others].isna().all().all()
    faulted = frame["error"] == "M6104"
    assert not frame.loc[faulted, dimensions].isna().any().any()
    assert frame.loc[frame["message"] == "t: t must be more than 0",
                     dimensions].isna().all().all()
    assert not frame.loc[~bad, "IX_cm4"].isna().any()


def test_rows_one_by_one_equal_the_table(decks, frame):
    """A seeded sample of 600 rows through calc, one at a time."""
    rows = np.random.default_rng(7).choice(ROWS, 600, replace=False)
    for i in rows:
        kw = {d: decks[d][i] for d in DIMS}
        grade = decks["grade"][i] or None
        try:
            r = deckprop.calc(decks["family"][i], kind=decks["kind"][i],
                              grade=grade, errors="return", **kw)
        except ValueError as refused:
            assert frame["error"][i] == "INPUT"
            assert frame["message"][i] == str(refused)
            continue
        if r.code:
            assert frame["error"][i] == r.code
            continue
        assert frame["error"][i] == ""
        for key, value in r.figures.items():
            assert frame[key][i] == np.float32(value), (i, key)
        absent = set(frame.columns) - set(r.figures) - {"error", "message"}
        assert frame.loc[i, sorted(absent)].isna().all(), i


def test_every_kind_of_input_gives_the_same_rows(decks):
    n = 300
    part = {k: v[:n] for k, v in decks.items()}
    want = deckprop.table(part)
    pandas = pytest.importorskip("pandas")
    as_frame = pandas.DataFrame(part, index=np.arange(n) * 10)
    got = deckprop.table(as_frame)
    assert list(got.index) == list(as_frame.index)  # the input's index
    assert got.reset_index(drop=True).equals(want)
    records = [{k: (v[i].item() if hasattr(v[i], "item") else v[i])
                for k, v in part.items()} for i in range(n)]
    assert deckprop.table(records).equals(want)
    # Columns as the table's header takes them, lists of texts, one value
    # for every row, one thread.
    as_text = {f"{d}_mm" if d in ("t", "H") else d: [text_of(v) for v in part[d]]
               for d in DIMS}
    got = deckprop.table(as_text, family=part["family"].tolist(),
                         kind=part["kind"], grade=part["grade"], threads=1)
    assert got.equals(want)
    # numpy's fixed-width texts, a name beyond ASCII among them.
    fixed = dict(part, **{k: part[k].astype(str) for k in ("family", "kind", "grade")})
    assert deckprop.table(fixed).equals(want)
    names = np.array(["デッキ %d" % (i % 3) for i in range(n)])
    named = deckprop.table(dict(part, name=names))
    assert named.equals(want)
    assert deckprop.calc("steel", name="デッキ 1", **WORKED).name == "デッキ 1"
    long_name = deckprop.table(dict(WORKED, family="steel", name=np.array(["デ" * 11])))
    assert long_name["message"][0] == "name: longer than 20 bytes of code page 932"
    # A DataFrame's missing texts (NaN, None) are blanks: a blank kind is
    # DECK, a blank name none; a missing dimension is refused.
    missing = pandas.DataFrame(dict(WORKED, family="steel", kind=[np.nan, None, "KEYS"],
                                    name=[None, np.nan, "x"], t=[1.2, 1.2, np.nan]))
    got = deckprop.table(missing)
    assert got["IX_cm4"][0] == got["IX_cm4"][1] == np.float32(deckprop.calc("steel", **WORKED).IX)
    assert got["error"][2] == "F6103" and np.isnan(got["IX_cm4"][2])
    plain = deckprop.table(part, frame=False)
    assert isinstance(plain, dict) and plain["IX_cm4"].dtype == np.float32
    single = deckprop.table(family="steel", **WORKED)
    assert len(single) == 1 and "Teq_mm" not in single  # the steel deck's figures
    assert single["IX_cm4"][0] == np.float32(deckprop.calc("steel", **WORKED).IX)


@pytest.mark.parametrize("data, words", [
    (dict(WORKED, colour=[1]), "header column 'colour' is not one of"),
    ({k: v for k, v in WORKED.items() if k != "t"}, "t"),
    (dict(WORKED, t=[1.2, 1.0], W=[600, 600, 600]), "columns of different lengths"),
    (dict(WORKED, t=np.ones((2, 2))), "t: not a column"),
    # The span check's columns, which table() would leave out.
    (dict(WORKED, slab=[80]), "slab: the span check is not computed by table"),
    (dict(WORKED, **{"span(mm)": [2500]}), "span.mm.: the span check is not"),
])
def test_tables_that_cannot_be_read(data, words):
    with pytest.raises(ValueError, match=words):
        deckprop.table(data, family="steel")


def test_the_gil_is_released_while_rows_are_computed(decks):
    """Python code runs on while another thread's table is computed, and
    tables computed by several Python threads at once equal each alone."""
    part = {k: v[:20_000] for k, v in decks.items()}
    alone = deckprop.table(part, threads=2)
    results = [None] * 4
    ticks = 0

    def run(i):
        results[i] = deckprop.table(part, threads=2)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(4)]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        ticks += 1
    for t in threads:
        t.join()
    assert all(r.equals(alone) for r in results)
    assert ticks > 1000  # the main thread held the GIL while they computed
    calcs = [None] * 8

    def calc(i):
        calcs[i] = [deckprop.calc("steel", **dict(WORKED, t=1 + i / 10 + j / 1000))
                    .as_dict() for j in range(50)]

    workers = [threading.Thread(target=calc, args=(i,)) for i in range(8)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    for i in (0, 7):
        assert calcs[i][3] == deckprop.calc("steel", **dict(WORKED, t=1 + i / 10 + 0.003)).as_dict()
