"""deckprop.span_table against `deckprop check --slab FROM:TO:STEP --supports
LIST --format json` cell by cell, and its longest spans against the closed
forms of the beam formulas worked here from the deck's figures."""

import json
import math

import numpy as np
import pytest

import deckprop
from conftest import WORKED, bits, random_profiles, run_check


# (family, kind, grade, deck, the command's options, the module's keywords)
# Both families, both kinds, every section, groove and limit switched.
CASES = [
    ("steel", "DECK", None, WORKED,
     dict(slab="70:150:10", supports="1,2,3"),
     dict(slabs=(70, 150, 10))),
    ("coated", "DECK", "ZPK80", WORKED,
     dict(slab="60:200:20", supports="3,1", section="full", fb="160"),
     dict(slabs=[60, 80, 100, 120, 140, 160, 180, 200], supports=[3, 1],
          section="full", fb=160)),
    ("steel", "KEYS", None, dict(WORKED, t=0.8, H=50, W=610),
     dict(slab="80.5:81.5:0.25", supports="2", groove="2",
          deflection_max="none", self_weight="off", construction_load="none"),
     dict(slabs="80.5:81.5:0.25", supports=2, groove=2, deflection_max=False,
          self_weight=False, construction_load=False)),
    ("coated", "KEYS", "ZPK200", dict(WORKED, t=1.6, H=100),
     dict(slab="100:300:50", supports="1,2", deflection_ratio="250",
          construction_load="2500", concrete_weight="23", young="200000"),
     dict(slabs=np.arange(100, 301, 50, dtype=np.float32), supports="1,2",
          deflection_ratio=250, construction_load=2500, concrete_weight=23,
          young=200000)),
]


def assert_cells_match(frame, document):
    rows = document["rows"]
    assert [bits(s) for s in frame.index] == [bits(r["slab_mm"]) for r in rows]
    assert frame.index.name == "slab_mm"
    assert frame.attrs["supports"] == [c["supports"] for c in rows[0]["spans"]]
    for i, row in enumerate(rows):
        for cell in row["spans"]:
            n = cell["supports"]
            span = frame[f"longest_span_{n}_mm"].iloc[i]
            assert bits(span) == bits(cell["longest_span_mm"]), (i, n)
            assert frame[f"governing_{n}"].iloc[i] == cell["governing"], (i, n)
            assert bits(frame["total_N_m2"].iloc[i]) == bits(cell["total_N_m2"])
    expected = {k: v for k, v in document.items() if k != "rows"}
    assert {k: v for k, v in frame.attrs.items()
            if k not in ("supports", "span_step_mm")} == expected


@pytest.mark.parametrize("family, kind, grade, deck, options, keywords", CASES)
def test_each_cell_is_the_commands(deckprop_binary, family, kind, grade, deck,
                                   options, keywords):
    status, out, err = run_check(deckprop_binary, family, deck, kind, grade,
                                 options)
    assert status == 0, err
    frame = deckprop.span_table(family, kind=kind, grade=grade, **deck,
                                **keywords)
    assert_cells_match(frame, json.loads(out))
    assert all(frame[c].dtype == np.float32 for c in frame.columns
               if c.startswith("longest_span_") or c == "total_N_m2")


def test_random_decks_match_the_command(deckprop_binary):
    """Decks of every shape, typed as texts; those the command refuses or
    whose figures fault the module refuses too."""
    compared = 0
    for family, kind, grade, texts in random_profiles(17, 16):
        options = dict(slab="50:250:50", supports="1,2,3")
        status, out, err = run_check(deckprop_binary, family, texts, kind,
                                     grade, options)
        if status != 0:
            with pytest.raises((ValueError, deckprop.FaultError)):
                deckprop.span_table(family, kind=kind, grade=grade,
                                    slabs=(50, 250, 50), **texts)
            continue
        frame = deckprop.span_table(family, kind=kind, grade=grade,
                                    slabs=(50, 250, 50), **texts)
        assert_cells_match(frame, json.loads(out))
        compared += 1
    assert compared >= 8


# supports: (M+ coefficient, M- coefficient, deflection coefficient k) of
# equal spans under a uniform load, as the beam tables give them.
BEAMS = {1: (1 / 8, 0.0, 5 / 384), 2: (9 / 128, 1 / 8, 1 / 185),
         3: (0.080, 0.100, 0.0069)}


def worked_longest(deck, slab, supports, fb=205.0, ratio=180.0, limit=20.0):
    """The longest span (mm) and its limit, in millimetres and newtons:
    w per mm of a metre's width, I and Z of the 50t section per metre."""
    c_pos, c_neg, k = BEAMS[supports]
    concrete = 24e3 * (slab + deck["X1_cm"] * 10) / 1e3  # N/m2
    self_weight = 77e3 * deck["AL1P_mm"] * deck["t_mm"] / deck["B0_mm"] / 1e3
    w = (concrete + self_weight + 1470) / 1e3  # N/mm on 1000 mm
    E, I = 205000.0, deck["IXME_cm4"] * 1e4
    Z = min(deck["ZXME_cm3"], deck["ZXME_top_cm3"]) * 1e3
    by = {
        "stress_bottom" if deck["ZXME_cm3"] <= deck["ZXME_top_cm3"]
        else "stress_top": math.sqrt(fb * Z / (max(c_pos, c_neg) * w)),
        "deflection_ratio": (E * I / (k * w * ratio)) ** (1 / 3),
        "deflection_max": (limit * E * I / (k * w)) ** 0.25,
    }
    governing = min(by, key=by.get)
    return by[governing], governing


def test_longest_spans_are_the_closed_forms():
    for family, grade in (("steel", None), ("coated", "ZPK120")):
        frame = deckprop.span_table(family, grade=grade, slabs=(60, 240, 30),
                                    **WORKED)
        deck = frame.attrs["deck"]
        for slab in frame.index:
            for n in (1, 2, 3):
                exact, governing = worked_longest(deck, float(slab), n)
                span = float(frame.loc[slab, f"longest_span_{n}_mm"])
                # Rounded down to 10 mm, which a span off by a float's last
                # digit could cross only at a multiple of 10.
                assert span == math.floor(exact / 10) * 10 or \
                    abs(exact - round(exact, -1)) < 1e-3, (family, slab, n)
                assert frame.loc[slab, f"governing_{n}"] == governing
    assert frame.attrs["span_step_mm"] == 10


def test_a_cell_is_the_single_check_of_its_slab_and_supports():
    frame = deckprop.span_table("coated", grade="ZPK60", slabs=[75, 130.5],
                                supports=(2, 3), fb=180, **WORKED)
    for slab in (75, 130.5):
        for n in (2, 3):
            c = deckprop.check("coated", grade="ZPK60", slab=slab, supports=n,
                               fb=180, **WORKED)
            row = frame.loc[np.float32(slab)]
            assert bits(row[f"longest_span_{n}_mm"]) == bits(c.longest_span_mm)
            assert row[f"governing_{n}"] == c.as_dict()["longest_span_by"]


def test_without_pandas_a_dict_of_the_same_arrays():
    keywords = dict(slabs=(80, 120, 20), supports=(1, 3), **WORKED)
    frame = deckprop.span_table("steel", **keywords)
    table = deckprop.span_table("steel", frame=False, **keywords)
    assert isinstance(table, deckprop.SpanTable)
    assert list(table) == ["slab_mm", "longest_span_1_mm", "governing_1",
                           "longest_span_3_mm", "governing_3", "total_N_m2"]
    assert table["slab_mm"].dtype == np.float32
    np.testing.assert_array_equal(table["slab_mm"], frame.index.to_numpy())
    for key in list(table)[1:]:
        np.testing.assert_array_equal(table[key], frame[key].to_numpy())
    assert table.attrs == frame.attrs
    # Every input and default the table used is stated.
    assert table.inputs == dict(section="50t", groove=1, concrete_kN_m3=24,
                                self_weight=True, steel_kN_m3=77,
                                construction_N_m2=1470, young_N_mm2=205000)
    assert table.attrs["limits"] == dict(fb_N_mm2=205, deflection_ratio=180,
                                         deflection_max_mm=20)
    off = deckprop.span_table("steel", fb=False, frame=False, **keywords)
    assert off.attrs["limits"]["fb_N_mm2"] is None


def test_full_width_digits_are_digits():
    typed = deckprop.span_table("steel", slabs=["８０", "１２０．５"],
                                supports="１,３", **WORKED)
    plain = deckprop.span_table("steel", slabs=[80, 120.5], supports=[1, 3],
                                **WORKED)
    assert typed.equals(plain)


# (the module's keywords, the command's options, the words after the
# input's name, which both give)
REFUSED = [
    (dict(slabs=(0, 200000, 1)), dict(slab="0:200000:1"), "more than 10000 rows"),
    (dict(slabs=list(range(1, 10002))), dict(slab="1:10001:1"), "more than 10000 rows"),
    (dict(slabs=80, supports=[1, 4]), dict(slab="80", supports="1,4"),
     "'4' is not 1, 2 or 3"),
    (dict(slabs=80, supports="0,2"), dict(slab="80", supports="0,2"),
     "'0' is not 1, 2 or 3"),
    (dict(slabs=(-5, 3, 1)), dict(slab="-5:3:1"), "'-5' is not a decimal such as 1.2"),
    (dict(slabs=(80, 70, 10)), dict(slab="80:70:10"),
     "STEP must be above 0 and TO at least FROM"),
    (dict(slabs=80, supports=(1, 2), section="half"),
     dict(slab="80", supports="1,2", section="half"), "'half' is not 50t or full"),
    (dict(slabs=80, supports=(1, 2), fb=False, deflection_ratio=False,
          deflection_max=False),
     dict(slab="80", supports="1,2", fb="none", deflection_ratio="none",
          deflection_max="none"), "every limit is none"),
]


@pytest.mark.parametrize("keywords, options, words", REFUSED)
def test_refused_in_the_commands_words(deckprop_binary, keywords, options, words):
    status, _, err = run_check(deckprop_binary, "steel", WORKED, "DECK", None,
                               options)
    assert status == 2 and words in err
    with pytest.raises(ValueError) as refused:
        deckprop.span_table("steel", **WORKED, **keywords)
    assert words in str(refused.value)
    assert str(refused.value).split(":")[0] in (
        "slabs", "supports", "section", "fb, deflection_ratio, deflection_max")


@pytest.mark.parametrize("keywords, error, words", [
    (dict(slabs=[]), ValueError, "slabs: no slab is given"),
    (dict(slabs=[80, -5]), ValueError, "slabs: '-5' is not a positive number"),
    (dict(slabs=(70, 150)), ValueError, "slabs: a tuple is (from, to, step)"),
    (dict(slabs=[True]), TypeError, "slabs: a bool is not a slab"),
    (dict(slabs=None), TypeError, "slabs: expected"),
    (dict(slabs=80, supports=[1.5]), TypeError, "supports: expected 1, 2 or 3"),
    (dict(slabs=80, t=0), ValueError, "t: t must be more than 0"),
])
def test_bad_slabs_and_decks(keywords, error, words):
    with pytest.raises(error) as refused:
        deckprop.span_table("steel", **dict(WORKED, **keywords))
    assert str(refused.value).startswith(words)
    with pytest.raises(TypeError, match="slabs"):
        deckprop.span_table("steel", **WORKED)


def test_a_cell_that_faults():
    keywords = dict(slabs=[80, 90], supports=(1, 2), concrete_weight=3e38,
                    **WORKED)
    with pytest.raises(deckprop.FaultError) as fault:
        deckprop.span_table("steel", **keywords)
    assert fault.value.code == "M6104" and fault.value.stage == "span_check"
    frame = deckprop.span_table("steel", errors="return", **keywords)
    assert frame["longest_span_1_mm"].isna().all()
    assert list(frame["governing_2"]) == ["M6104", "M6104"]
    with pytest.raises(deckprop.FaultError) as fault:
        deckprop.span_table("steel", slabs=80, **dict(WORKED, W=3e38))
    assert fault.value.code == "M6104" and fault.value.stage == "section"
