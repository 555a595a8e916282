"""What the Python module's tests share: the program to compare with, and
decks made at random (seeded) from the rules a deck plate keeps."""

import os
import random
import subprocess

import pytest

# The dimensions in calc's options, in the module's keywords.
DIMENSIONS = ("t", "W", "H", "B0", "B1", "B2", "F0", "D")
WORKED = dict(t=1.2, W=600, H=75, B0=200, B1=118, B2=58, F0=20, D=25)


@pytest.fixture(scope="session")
def deckprop_binary():
    binary = os.environ.get("DECKPROP_BINARY")
    if not binary:
        pytest.skip("DECKPROP_BINARY names no program")
    return binary


def run_deck_command(binary, command, family, texts, kind, grade, fmt,
                     options=None):
    """deckprop COMMAND with the dimensions' texts and --key value options:
    (status, stdout, stderr)."""
    args = [binary, command, family, "--kind", kind, "--format", fmt]
    for key in DIMENSIONS:
        args += [f"--{key.lower()}", str(texts[key])]
    if grade is not None:
        args += ["--grade", grade]
    for key, value in (options or {}).items():
        args += [f"--{key.replace('_', '-')}", value]
    env = dict(os.environ, DECKPROP_CONSOLE="utf-8")
    r = subprocess.run(args, capture_output=True, text=True, env=env)
    return r.returncode, r.stdout, r.stderr


def run_calc(binary, family, texts, kind="DECK", grade=None, fmt="json"):
    """deckprop calc with the dimensions' texts: (status, stdout, stderr)."""
    return run_deck_command(binary, "calc", family, texts, kind, grade, fmt)


def run_check(binary, family, texts, kind, grade, options):
    """deckprop check --format json with the dimensions' texts and the
    check's options: (status, stdout, stderr)."""
    return run_deck_command(binary, "check", family, texts, kind, grade,
                            "json", options)


def bits(value):
    """A float32's bits, so that two floats compare bit for bit."""
    import numpy as np

    return np.float32(value).view(np.uint32)


def random_profiles(seed, count):
    """(family, kind, grade, {dimension: text}) of decks of every shape a
    table would hold: thin and thick plates, shallow and deep ribs, narrow
    and wide grooves, each dimension typed with 0 to 3 decimals.  Some
    break a rule of the section (the bends do not fit), as typed decks do."""
    rng = random.Random(seed)
    grades = ["ZPK00", "ZPK40", "ZPK60", "ZPK80", "ZPK100", "ZPK120", "ZPK200"]

    def typed(low, high):
        decimals = rng.randint(0, 3)
        return f"{rng.uniform(low, high):.{decimals}f}"

    out = []
    for i in range(count):
        family = "steel" if i % 2 == 0 else "coated"
        kind = rng.choice(["DECK", "KEYS"])
        t = typed(0.4, 3.2)
        B0 = typed(120, 320)
        b0 = float(B0)
        texts = dict(t=t, W=typed(300, 1000), H=typed(4 * float(t) + 10, 160),
                     B0=B0, B1=typed(0.3 * b0, 0.7 * b0),
                     B2=typed(0.05 * b0, 0.4 * b0), F0=typed(0, 40),
                     D=typed(0, 40))
        out.append((family, kind, rng.choice(grades) if family == "coated"
                    else None, texts))
    return out
