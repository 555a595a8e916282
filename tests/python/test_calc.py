"""deckprop.calc against `deckprop calc --format json`: the same names and
the same floats bit for bit, the same refusals in the same words."""

import json
import math

import numpy as np
import pytest

import deckprop
from conftest import DIMENSIONS, WORKED, bits, random_profiles, run_calc


def figures_of(document):
    """{key: value} of every figure of calc's JSON, in its order."""
    out = {}

    def walk(node):
        for key, value in node.items():
            if isinstance(value, dict):
                walk(value)
            elif key not in ("name", "kind", "grade") and \
                    (value is None or isinstance(value, (int, float))):
                out[key] = value

    for group, node in document.items():
        if group not in ("datums", "error", "family"):
            walk(node)
    return out


@pytest.mark.parametrize("as_numbers", [False, True], ids=["texts", "numbers"])
def test_random_profiles_match_calc_bit_for_bit(deckprop_binary, as_numbers):
    """150 decks of each family per run, given as the texts calc was given
    or as Python floats of them: the JSON parsed is as_dict(), each figure's
    float is calc's (compared as float32 bits), in the JSON's order."""
    compared = refused = 0
    for family, kind, grade, texts in random_profiles(25 + as_numbers, 150):
        status, out, err = run_calc(deckprop_binary, family, texts, kind, grade)
        given = {k: float(v) for k, v in texts.items()} if as_numbers else texts
        if status == 2:  # refused: the same words, named by the keyword
            with pytest.raises(ValueError) as refusal:
                deckprop.calc(family, kind=kind, grade=grade, **given)
            words = str(refusal.value)
            key, _, message = words.partition(": ")
            assert f"--{key.lower()}: {message} (try" in err, (texts, err, words)
            refused += 1
            continue
        assert status == 0, err
        r = deckprop.calc(family, kind=kind, grade=grade, **given)
        document = json.loads(out)
        assert r.as_dict() == document
        expected = figures_of(document)
        assert list(r.figures) == list(expected), texts
        for key, value in expected.items():
            got = r.figures[key]
            assert np.float32(got) == got, (key, got)  # a float32's value
            assert bits(got) == bits(value), (texts, key, got, value)
            assert getattr(r, key) == got
        compared += 1
    assert compared > 100 and refused < compared  # the sample is mostly decks


def test_worked_decks_figures_units_and_names():
    """The worked decks' figures to the digits the legacy report's worked
    cases give; every key's unit is its suffix; figures by report name."""
    steel = deckprop.calc("steel", **WORKED)
    for key, want in [("IX_cm4", 30.824), ("A0_cm2", 3.5665), ("CY0_cm", 4.0480),
                      ("IXE_cm4", 28.052), ("LS_mm", 934.43), ("X2_cm", 4.0885),
                      ("ALPHA_DEG", 21.801)]:
        assert steel.figures[key] == pytest.approx(want, rel=5e-5), key
    assert steel.IX == steel.IX_cm4 and steel.TANTH == steel.figures["TANTH"]
    # The top fibre's modulus: IX over the height from the centroid to the
    # top face (H = 7.5 cm).
    assert steel.ZX_top_cm3 == pytest.approx(steel.IX_cm4 / (7.5 - steel.CY0_cm),
                                             rel=1e-6)
    coated = deckprop.calc("coated", grade="zpk80", kind="keys", **WORKED)
    assert coated.grade == "ZPK80" and coated.kind == "KEYS"
    for key, want in [("Teq_mm", 0.044), ("T1_mm", 1.156), ("IX_cm4", 29.6934),
                      ("A0E_cm2", 3.19294)]:
        assert coated.figures[key] == pytest.approx(want, rel=5e-6), key
    assert "ASK_cm2" in coated.figures and "ASK_cm2" not in steel.figures
    for r in (steel, coated):
        for key, unit in r.units.items():
            assert key.endswith(f"_{unit}") if unit else "_" not in key.rstrip("_"), key
        assert r.code is None and r.fault is None and r.stage is None
    table = deckprop.figure_table("coated")
    assert {f["key"] for f in table if not f["keys_only"]} == \
        set(deckprop.calc("coated", grade="ZPK80", **WORKED).figures)
    assert {f["key"] for f in table if f["top_fibre"]} == \
        {k for k in coated.figures if "_top_" in k}


@pytest.mark.parametrize("typed, value", [
    ("12D-1", 1.2), ("１．２", 1.2), ("  1.2", 1.2), ("1.2E0", 1.2), (".12D1", 1.2),
])
def test_a_str_is_read_as_a_typed_answer(typed, value):
    a = deckprop.calc("steel", **dict(WORKED, t=typed))
    b = deckprop.calc("steel", **dict(WORKED, t=value))
    assert a.as_dict() == b.as_dict()
    assert a.t_mm == np.float32(1.2)


def test_numbers_of_every_type_are_the_nearest_float():
    """int, float, numpy scalars: the nearest float32, as its shortest text
    typed; a fraction of nine digits still fits the field."""
    base = deckprop.calc("steel", **WORKED)
    for B0 in (200, 200.0, np.float32(200), np.float64(200), np.int64(200)):
        assert deckprop.calc("steel", **dict(WORKED, B0=B0)).figures == base.figures
    t = 0.012345679  # 9 digits: ".012345679" is the field's 10 bytes
    r = deckprop.calc("steel", **dict(WORKED, t=t, H=75))
    assert r.t_mm == np.float32(t)


BAD = [
    # (keywords changed, exception, words)
    (dict(t=-1.2), ValueError, "t: t must be more than 0"),
    (dict(t="1.2x"), ValueError, "t: '1.2x' is not a number (F6103 invalid REAL)"),
    (dict(W=math.nan), ValueError, "W: 'nan' is not a number"),
    (dict(H=math.inf), ValueError, "H: 'inf' is not a number"),
    (dict(B1="1,5"), ValueError, "B1: '1,5': a comma ends the number"),
    (dict(kind="ROOF"), ValueError, "kind: 'ROOF' is not DECK or KEYS"),
    (dict(grade="ZPK80"), ValueError, "grade: is for the coated deck only"),
    (dict(B1=250), ValueError, "B1:"),
    (dict(t=True), TypeError, "t: a bool is not a dimension"),
    (dict(t=[1.2]), TypeError, "t: expected a number or a str, not list"),
]


@pytest.mark.parametrize("change, error, words", BAD,
                         ids=[str(c) for c, _, _ in BAD])
def test_bad_input_is_refused_in_calcs_words(deckprop_binary, change, error, words):
    kw = dict(WORKED, **change)
    with pytest.raises(error) as refused:
        deckprop.calc("steel", **kw)
    assert str(refused.value).startswith(words)
    if error is ValueError:  # calc refuses the same texts in the same words
        texts = {k: (v if isinstance(v, str) else deckprop._deckprop.number_text(v))
                 for k, v in kw.items() if k in DIMENSIONS}
        args = dict(kind=change.get("kind", "DECK"), grade=change.get("grade"))
        status, _, err = run_calc(deckprop_binary, "steel", texts, **args)
        key, _, message = str(refused.value).partition(": ")
        assert status == 2 and f"--{key.lower()}: {message}" in err, err


def test_missing_unknown_and_wrong_family_or_grade():
    with pytest.raises(TypeError, match="'D'"):
        deckprop.calc("steel", **{k: v for k, v in WORKED.items() if k != "D"})
    with pytest.raises(TypeError, match="B3"):
        deckprop.calc("steel", B3=1, **WORKED)
    with pytest.raises(ValueError, match="family: 'iron' is not steel or coated"):
        deckprop.calc("iron", **WORKED)
    with pytest.raises(TypeError, match="grade: required for the coated deck"):
        deckprop.calc("coated", **WORKED)
    with pytest.raises(ValueError, match=r"'ZPK90' is not in the grade table"):
        deckprop.calc("coated", grade="ZPK90", **WORKED)
    with pytest.raises(ValueError, match="errors"):
        deckprop.calc("steel", errors="ignore", **WORKED)
    assert deckprop.grades() == pytest.approx({
        "ZPK00": 0, "ZPK40": 0.022, "ZPK60": 0.033, "ZPK80": 0.044,
        "ZPK100": 0.056, "ZPK120": 0.066, "ZPK200": 0.111})


# Faults: a sheet 3E38 mm wide overflows its second moment IXS = W / B0 * IX
# (a figure of the section); end widths F0 + D = 6E38 overflow the sheet's
# developed width LS (DECK), and for KEYS already LSK = LHK * 14 + 2 * D.
FAULTS = [
    (dict(W=3e38), "DECK", "section", None),
    (dict(F0=3e38, D=3e38), "DECK", "sheet_width", "AW_cm2"),
    (dict(F0=3e38, D=3e38), "KEYS", "keys_sheet_width", "AW_cm2"),
]


@pytest.mark.parametrize("change, kind, stage, found", FAULTS)
def test_a_fault_raises_with_its_code_and_stage(deckprop_binary, change, kind,
                                                stage, found):
    kw = dict(WORKED, **change)
    with pytest.raises(deckprop.FaultError) as fault:
        deckprop.calc("steel", kind=kind, **kw)
    assert fault.value.code == "M6104" and fault.value.stage == stage
    assert "overflow" in str(fault.value)
    r = deckprop.calc("steel", kind=kind, errors="return", **kw)
    assert (r.code, r.stage, r.fault) == ("M6104", stage,
                                          "floating-point error: overflow")
    texts = {k: str(v) for k, v in kw.items()}
    status, out, err = run_calc(deckprop_binary, "steel", texts, kind)
    assert status == 1 and "M6104" in err
    assert r.as_dict() == json.loads(out)
    if found is None:
        assert all(v is None for v in r.figures.values())
    else:  # the figures of the stages before the fault, none after
        assert r.IX_cm4 == pytest.approx(30.824, rel=5e-5)
        assert r.figures[found] is not None and r.LS_mm is None
    assert r._repr_svg_() is None and "M6104" in r._repr_html_()


def test_drawing_and_notebook_views():
    r = deckprop.calc("coated", grade="ZPK80", name="デッキ<1>", **WORKED)
    svg = r._repr_svg_()
    assert svg.startswith("<?xml") or svg.startswith("<svg")
    assert svg == deckprop.draw("coated", grade="ZPK80", name="デッキ<1>", **WORKED)
    sheet = deckprop.draw("steel", sheet=True, **WORKED)
    assert sheet != deckprop.draw("steel", **WORKED) and "</svg>" in sheet
    html = r._repr_html_()
    assert "デッキ&lt;1&gt;" in html and "<1>" not in html
    assert html.count("<tr><td>") == len(r.figures)
    assert "per_pitch" in html and "30.824" not in html  # the coated IX
    assert "29.693" in html
    with pytest.raises(ValueError, match="t: t must be more than 0"):
        deckprop.draw("steel", **dict(WORKED, t=0))


def test_version_and_help():
    assert deckprop.__version__.count(".") == 2
    doc = deckprop.calc.__doc__
    assert "mm" in doc and "cm4" in doc and "FaultError" in doc
    assert "float32" in deckprop.table.__doc__
