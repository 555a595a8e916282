"""deckprop.check against `deckprop check --format json`, and its moments
and deflections against the beam formulas worked here from the loads."""

import json
import random

import pytest

import deckprop
from conftest import WORKED, random_profiles, run_check


def test_random_checks_match_the_command(deckprop_binary):
    """40 decks, each with inputs drawn at random, given to the module as
    numbers, bools and False (a limit off) and to the command as text."""
    rng = random.Random(11)
    compared = 0
    for family, kind, grade, texts in random_profiles(5, 40):
        options = {"slab": f"{rng.uniform(40, 200):.1f}"}
        module = {"slab": float(options["slab"])}
        if rng.random() < 0.5:
            options["span"] = str(rng.randrange(1000, 4000, 10))
            module["span"] = int(options["span"])
        if rng.random() < 0.6:
            module["supports"] = rng.choice([1, 2, 3])
            options["supports"] = str(module["supports"])
        if rng.random() < 0.3:
            options["section"] = module["section"] = "full"
        if rng.random() < 0.3:
            module["groove"] = 2
            options["groove"] = "2"
        if rng.random() < 0.3:
            module["self_weight"] = False
            options["self_weight"] = "off"
        if rng.random() < 0.3:
            module["fb"] = False
            options["fb"] = "none"
        if rng.random() < 0.3:
            options["deflection_ratio"] = "250"
            module["deflection_ratio"] = 250
        status, out, err = run_check(deckprop_binary, family, texts, kind,
                                     grade, options)
        if status == 2:
            with pytest.raises(ValueError):
                deckprop.check(family, kind=kind, grade=grade, **texts, **module)
            continue
        assert status == 0, err
        c = deckprop.check(family, kind=kind, grade=grade, **texts, **module)
        document = json.loads(out)
        assert c.as_dict() == document
        assert c.verdict == document["verdict"] and c.ok == (c.verdict == "OK")
        compared += 1
    assert compared > 25


# Per metre of width, w = total load x 1 m; M+ and the largest deflection
# of 1, 2 and 3 equal spans (the coefficients of the beam tables).
BEAMS = [
    (1, 1 / 8, 5 / 384),
    (2, 9 / 128, 1 / 185),
    (3, 0.080, 0.0069),
]


@pytest.mark.parametrize("supports, moment, deflection", BEAMS)
def test_moments_and_deflection_are_the_beam_formulas(supports, moment,
                                                      deflection):
    c = deckprop.check("steel", slab=80, span=2500, supports=supports, **WORKED)
    d = c.as_dict()
    w = d["loads"]["total_N_m2"]  # N/m on a metre's width
    L = 2.5  # m
    assert d["moments"]["M_pos_Nm"] == pytest.approx(moment * w * L**2, rel=1e-5)
    E = 205000e6  # N/m2
    I = d["section_used"]["I_cm4"] * 1e-8  # m4
    assert d["deflection_mm"] == pytest.approx(deflection * w * L**4 / (E * I) * 1e3,
                                               rel=1e-5)
    # The worked deck's 50t section per metre, as its report prints it.
    assert d["section_used"]["I_cm4"] == pytest.approx(140.26, rel=5e-5)
    # The concrete fills the slab and the groove's equivalent X1.
    assert d["loads"]["concrete_N_m2"] == pytest.approx(24e3 * (0.080 + 0.032029), rel=1e-4)


def test_the_longest_span_meets_every_limit():
    c = deckprop.check("coated", grade="ZPK80", slab=120, supports=2, **WORKED)
    assert c.span_mm == c.longest_span_mm and c.ok
    assert c.longest_span_mm % 10 == 0
    longer = deckprop.check("coated", grade="ZPK80", slab=120, supports=2,
                            span=c.longest_span_mm + 50, **WORKED)
    assert not longer.ok and longer.governing == c.governing


@pytest.mark.parametrize("change, error, words", [
    (dict(slab=-5), ValueError, "slab: '-5' is not a positive number"),
    (dict(slab=80, supports=4), ValueError, "supports:"),
    (dict(slab=80, section="half"), ValueError, "section:"),
    (dict(slab=80, fb=False, deflection_ratio=False, deflection_max=False),
     ValueError, "fb, deflection_ratio, deflection_max: every limit is none"),
    (dict(slab=80, t=0), ValueError, "t: t must be more than 0"),
    (dict(slab=[80]), TypeError, "slab: expected a number or a str"),
])
def test_bad_check_inputs(change, error, words):
    with pytest.raises(error) as refused:
        deckprop.check("steel", **dict(WORKED, **change))
    assert str(refused.value).startswith(words)
    with pytest.raises(TypeError, match="slab"):
        deckprop.check("steel", **WORKED)


def test_a_deck_that_faults_is_not_checked():
    kw = dict(WORKED, W=3e38)
    with pytest.raises(deckprop.FaultError) as fault:
        deckprop.check("steel", slab=80, **kw)
    assert fault.value.code == "M6104" and fault.value.stage == "section"
    c = deckprop.check("steel", slab=80, errors="return", **kw)
    assert c.code == "M6104" and c.verdict is None
