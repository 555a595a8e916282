"""deckprop: the section properties of trapezoidal steel deck plates.

Every dimension is in millimetres; the figures come in the units of their
names (``IX_cm4`` in cm^4, ``A0_cm2`` in cm^2, ``CY0_cm`` in cm, angles in
degrees), the same names, values and units as ``deckprop calc --format json``
gives, bit for bit the same floats.

    >>> import deckprop
    >>> r = deckprop.calc("steel", t=1.2, W=600, H=75, B0=200, B1=118,
    ...                   B2=58, F0=20, D=25)
    >>> r.IX_cm4
    30.824052810668945

A number is read as the nearest float, as its shortest text would be typed;
a str is read exactly as the dialogue reads a typed answer ("12D-1" is 1.2,
full-width digits are digits).  Faults raise FaultError with the dialogue's
code (M6103 ...) and the stage the evaluation stopped at.
"""

from __future__ import annotations

import html as _html
import json as _json
import numbers as _numbers
import os as _os

from . import _deckprop

__version__: str = _deckprop.version
__all__ = ["calc", "table", "draw", "check", "span_table", "SpanTable",
           "Result", "Check", "FaultError",
           "figure_table", "grades", "__version__"]

_INPUTS = tuple(_deckprop.input_keys)  # family, name, kind, t, W, ... grade
_DIMENSIONS = ("t", "W", "H", "B0", "B1", "B2", "F0", "D")


class FaultError(ArithmeticError):
    """A floating-point fault of a deck's formulas.

    code: the dialogue's code ("M6103"); stage: the step of the evaluation
    that faulted ("section", "working_width", "keys_sheet_width",
    "sheet_width", "grooves"); result: the Result with the figures found
    before it.
    """

    def __init__(self, code: str, message: str, stage: str, result: "Result"):
        super().__init__(f"{code} {message}")
        self.code = code
        self.message = message
        self.stage = stage
        self.result = result


def _text(key, value):
    """A deck's input as the text the deck reader takes."""
    if value is None:
        return None
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        raise TypeError(f"{key}: a bool is not a dimension")
    if key in _DIMENSIONS and isinstance(value, _numbers.Real):
        return _deckprop.number_text(float(value))
    raise TypeError(f"{key}: expected {'a number or ' if key in _DIMENSIONS else ''}"
                    f"a str, not {type(value).__name__}")


def _refuse(problems):
    """Raises the first problem the reader found, named by its keyword."""
    key, code, message, _fault = problems[0]
    words = f"{key}: {message}" if key else message
    if message.startswith("required"):
        raise TypeError(words)
    raise ValueError(words)


def _texts(family, name, kind, grade, dims):
    values = {"family": family, "name": name, "kind": kind, "grade": grade,
              **dims}
    return [_text(k, values.get(k)) for k in _INPUTS]


class Result:
    """One deck's figures.

    figures: {key: value} in report order, keyed as calc's JSON
    ("IX_cm4", "ZX_top_cm3"); the unit is the key's suffix and in `units`.
    Each figure is also an attribute by its key or by its report name
    (r.IX_cm4, r.IX).  A figure the evaluation did not reach is None.
    fault, code, stage: the fault's words, code and stage, or None.
    """

    def __init__(self, evaluated, texts):
        self._texts = texts
        self._json = evaluated["json"]
        self.family: str = evaluated["family"]
        self.name: str = evaluated["name"]
        self.kind: str = evaluated["kind"]
        self.grade: str | None = evaluated["grade"] or None
        rows = evaluated["figures"]
        self.figures: dict[str, float | None] = {r[0]: r[6] for r in rows}
        self.units: dict[str, str] = {r[0]: r[3] for r in rows}
        self.groups: dict[str, str] = {r[0]: r[4] for r in rows}
        self._by_name = {r[1]: r[0] for r in rows}
        problems = evaluated["problems"]
        faulted = bool(problems)
        self.code: str | None = problems[0][1] if faulted else None
        self.fault: str | None = problems[0][2] if faulted else None
        self.stage: str | None = evaluated["stage"] if faulted else None

    def __getattr__(self, attribute):
        figures = self.__dict__.get("figures", {})
        if attribute in figures:
            return figures[attribute]
        key = self.__dict__.get("_by_name", {}).get(attribute)
        if key is not None:
            return figures[key]
        raise AttributeError(f"no figure {attribute!r}")

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self.figures)
                      | set(self._by_name))

    def as_dict(self) -> dict:
        """The figures as calc's JSON has them: grouped, the same names."""
        return _json.loads(self._json)

    def to_json(self) -> str:
        """calc's JSON text of the deck."""
        return self._json

    def svg(self, sheet: bool = False) -> str:
        """The drawing of one pitch, or of the sheet (SVG text)."""
        return _drawing(self._texts, sheet)

    def _repr_svg_(self):
        if self.code is not None:
            return None
        try:
            return self.svg()
        except ValueError:
            return None

    def _repr_html_(self):
        title = f"{self.family} deck {self.name} {self.kind} {self.grade or ''}"
        rows = [f"<table><caption>{_html.escape(title.strip())}</caption>"]
        group = None
        for key, value in self.figures.items():
            if self.groups[key] != group:
                group = self.groups[key]
                rows.append(f'<tr><th colspan="3">{_html.escape(group)}</th></tr>')
            shown = "" if value is None else f"{_shortest(value)}"
            name = key[: -len(self.units[key]) - 1] if self.units[key] else key
            rows.append(f"<tr><td>{_html.escape(name)}</td>"
                        f'<td style="text-align:right">{shown}</td>'
                        f"<td>{_html.escape(self.units[key])}</td></tr>")
        if self.code is not None:
            rows.append(f'<tr><td colspan="3">{_html.escape(self.code)} '
                        f"{_html.escape(self.fault or '')} "
                        f"(stage {_html.escape(self.stage or '')})</td></tr>")
        rows.append("</table>")
        return "\n".join(rows)

    def __repr__(self):
        state = f"fault {self.code}" if self.code else f"{len(self.figures)} figures"
        return f"<deckprop.Result {self.family} {self.kind} {self.name!r}: {state}>"


def _shortest(value: float) -> str:
    import numpy  # a float32's shortest text, as calc writes it

    return numpy.format_float_positional(numpy.float32(value), trim="-") \
        if 1e-4 <= abs(value) < 1e16 or value == 0 else \
        numpy.format_float_scientific(numpy.float32(value), trim="-")


def calc(family: str, *, t, W, H, B0, B1, B2, F0, D, kind: str = "DECK",
         grade: str | None = None, name: str = "",
         errors: str = "raise") -> Result:
    """Computes one deck's figures, as `deckprop calc` does.

    family: "steel" or "coated".  t: plate thickness (mm), also the inner
    bend radius; W: working width of a sheet (mm); H: overall height (mm);
    B0: pitch (mm); B1: groove width at the top face (mm); B2: groove width
    on the underside (mm); F0, D: the sheet's end widths (mm).  kind:
    "DECK" or "KEYS"; grade: the coated deck's material grade, "ZPK00" to
    "ZPK200" (its thickness allowance Teq in mm from the grade table);
    name: at most 20 bytes of code page 932.

    A number is taken as the nearest float, as its shortest text typed; a
    str is read as a typed answer ("12D-1", "１．２").  The figures are in
    the units their keys name: mm, cm2, cm, cm4, cm3, DEG, or none for a
    ratio (see Result.units).

    A profile that is not a deck raises ValueError (TypeError for a missing
    input) in calc's words.  A fault raises FaultError, or with
    errors="return" gives the Result with `code`, `fault` and `stage` set
    and the figures of the stages before it.
    """
    if errors not in ("raise", "return"):
        raise ValueError(f"errors: {errors!r} is not 'raise' or 'return'")
    texts = _texts(family, name, kind, grade,
                   dict(t=t, W=W, H=H, B0=B0, B1=B1, B2=B2, F0=F0, D=D))
    evaluated = _deckprop.evaluate(texts)
    problems = evaluated["problems"]
    if problems and not problems[0][3]:
        _refuse(problems)
    result = Result(evaluated, texts)
    if result.code is not None and errors == "raise":
        raise FaultError(result.code, result.fault, result.stage, result)
    return result


class Check:
    """One deck's span check, as `deckprop check --format json` gives it.

    as_dict(): that JSON parsed (the deck's figures used, every input and
    limit with its unit, loads in N/m2, moments in N m per metre of width,
    stresses in N/mm2, deflection and spans in mm, ratios to each limit,
    the verdict, the governing limit, the formulas).  verdict ("OK" or
    "NG"), ok, governing, span_mm, longest_span_mm: from it.  code, fault:
    a fault of the check's formulas, or None.
    """

    def __init__(self, checked):
        self._json = checked["json"]
        self._document = _json.loads(self._json)
        fault = checked["fault"]
        self.code: str | None = fault[0] if fault else None
        self.fault: str | None = fault[1] if fault else None
        d = self._document
        self.verdict: str | None = d.get("verdict")
        self.ok: bool = self.verdict == "OK"
        self.governing: str | None = d.get("governing")
        self.span_mm: float | None = d.get("span_mm")
        self.longest_span_mm: float | None = d.get("longest_span_mm")

    def as_dict(self) -> dict:
        return _json.loads(self._json)

    def to_json(self) -> str:
        return self._json

    def __repr__(self):
        state = f"fault {self.code}" if self.code else \
            f"{self.verdict} at {self.span_mm} mm, longest {self.longest_span_mm} mm"
        return f"<deckprop.Check {state}>"


def _check_text(key, value):
    if value is None:
        return None
    if value is False and key in ("fb", "deflection_ratio", "deflection_max",
                                  "construction_load"):
        return "none"
    if isinstance(value, bool) and key == "self_weight":
        return "on" if value else "off"
    if isinstance(value, str):
        return value
    if isinstance(value, _numbers.Real) and not isinstance(value, bool):
        return _deckprop.number_text(float(value))
    raise TypeError(f"{key}: expected a number or a str, not {type(value).__name__}")


def check(family: str, *, t, W, H, B0, B1, B2, F0, D, slab, kind: str = "DECK",
          grade: str | None = None, name: str = "", span=None, supports=None,
          section=None, groove=None, concrete_weight=None, self_weight=None,
          construction_load=None, young=None, fb=None, deflection_ratio=None,
          deflection_max=None, errors: str = "raise") -> Check:
    """The deck as formwork: the span check of `deckprop check`.

    The deck's inputs are calc's (mm).  slab: concrete above the deck's top
    face (mm, required); span: the span to check (mm), None: the longest
    span that meets every limit; supports: 1 a simple span (default), 2 or
    3 continuous over equal spans; section: "50t" the effective section
    IXME, ZXME (default) or "full" IXM, ZXM; groove: 1 the concrete fills
    X1 (default), 2 X2; concrete_weight: kN/m3 (default 24); self_weight:
    the deck's own weight, 77 kN/m3 x AL1P x t / B0 (default True);
    construction_load: N/m2 (default 1470; 0 or False: none, the concrete
    and the deck alone); young: E of the steel, N/mm2
    (default 205000); fb: allowable bending stress, N/mm2 (default 205);
    deflection_ratio: deflection at most L / ratio (default 180);
    deflection_max: mm (default 20); a limit given as False (or "none") is
    not checked.  None for any of them: its default.

    Refused inputs raise ValueError (TypeError for a missing one) in the
    command's words; a fault raises FaultError, or gives the Check with
    `code` and `fault` set when errors="return".
    """
    if errors not in ("raise", "return"):
        raise ValueError(f"errors: {errors!r} is not 'raise' or 'return'")
    texts = _texts(family, name, kind, grade,
                   dict(t=t, W=W, H=H, B0=B0, B1=B1, B2=B2, F0=F0, D=D))
    given = dict(slab=slab, span=span, supports=supports, section=section,
                 groove=groove, concrete_weight=concrete_weight,
                 self_weight=self_weight, construction_load=construction_load,
                 young=young, fb=fb, deflection_ratio=deflection_ratio,
                 deflection_max=deflection_max)
    check_texts = [_check_text(k, given[k]) for k in _deckprop.check_keys]
    checked = _deckprop.check(texts, check_texts)
    if "problems" in checked:  # the deck itself: refused, or it faults
        problems = checked["problems"]
        if not problems[0][3]:
            _refuse(problems)
        deck = Result(_deckprop.evaluate(texts), texts)
        if errors == "raise":
            raise FaultError(deck.code, deck.fault, deck.stage, deck)
        return _faulted_check(deck.code, deck.fault)
    if "check_problem" in checked:
        key, message = checked["check_problem"]
        raise ValueError(f"{key}: {message}")
    if "json" not in checked:  # the figures the check reads faulted
        code, message = checked["fault"]
        if errors == "raise":
            raise FaultError(code, message, "span_check", None)
        return _faulted_check(code, message)
    result = Check(checked)
    if result.code is not None and errors == "raise":
        raise FaultError(result.code, result.fault, "span_check", None)
    return result


def _faulted_check(code, message):
    result = Check({"json": "{}", "fault": (code, message)})
    return result


class SpanTable(dict):
    """A span table without pandas: {column: numpy array}, the columns of
    span_table's DataFrame with "slab_mm" first, and `attrs` as the
    DataFrame's (every input, limit, default and formula used)."""

    attrs: dict

    def __init__(self, columns, attrs):
        super().__init__(columns)
        self.attrs = attrs

    @property
    def inputs(self) -> dict:
        """attrs["inputs"]: the check's inputs and defaults used."""
        return self.attrs["inputs"]


def _slab_texts(slabs):
    """The slabs as the C++ side takes them: (sweep text, None) for a
    (from, to, step) tuple or "FROM:TO:STEP", else (None, [text...]), at
    most one more than the command takes (which it then refuses)."""
    if isinstance(slabs, str):
        if ":" in slabs:
            return slabs, []
        return None, [slabs]
    if isinstance(slabs, tuple):
        if len(slabs) != 3:
            raise ValueError("slabs: a tuple is (from, to, step) in mm, "
                             f"not {len(slabs)} values")
        return ":".join(_decimal_text(v) for v in slabs), []
    if isinstance(slabs, _numbers.Real) and not isinstance(slabs, bool):
        return None, [_check_text("slabs", slabs)]
    if isinstance(slabs, (bytes, dict)) or not hasattr(slabs, "__iter__"):
        raise TypeError("slabs: expected a list of numbers, a (from, to, "
                        f"step) tuple or a str, not {type(slabs).__name__}")
    texts = []
    for value in slabs:
        if isinstance(value, bool):
            raise TypeError("slabs: a bool is not a slab")
        texts.append(_check_text("slabs", value))
        if len(texts) > _deckprop.max_slabs:
            break
    return None, texts


def _decimal_text(value):
    """A number of a sweep as --slab takes it, a decimal without exponent:
    the nearest float's shortest digits (200000 -> "200000", 0.5 -> "0.5")."""
    import numpy

    if isinstance(value, str):
        return value
    if isinstance(value, bool) or not isinstance(value, _numbers.Real):
        raise TypeError(f"slabs: expected a number or a str, not {type(value).__name__}")
    return numpy.format_float_positional(numpy.float32(value), trim="-")


def _supports_text(supports):
    """The support conditions as `--supports` takes a list: "1,2,3"."""
    if isinstance(supports, str):
        return supports
    if isinstance(supports, _numbers.Integral) and not isinstance(supports, bool):
        return str(int(supports))
    if not hasattr(supports, "__iter__"):
        raise TypeError("supports: expected 1, 2, 3 or a list of them, not "
                        f"{type(supports).__name__}")
    texts = []
    for s in supports:
        if isinstance(s, bool) or not isinstance(s, (_numbers.Integral, str)):
            raise TypeError(f"supports: expected 1, 2 or 3, not {s!r}")
        texts.append(str(s) if isinstance(s, str) else str(int(s)))
    return ",".join(texts)


def span_table(family: str, *, t, W, H, B0, B1, B2, F0, D, slabs,
               supports=(1, 2, 3), kind: str = "DECK", grade: str | None = None,
               name: str = "", section=None, groove=None, concrete_weight=None,
               self_weight=None, construction_load=None, young=None, fb=None,
               deflection_ratio=None, deflection_max=None,
               errors: str = "raise", frame: bool | None = None):
    """The span table of `deckprop check --slab FROM:TO:STEP --supports
    1,2,3`: the longest span (mm, rounded down to 10 mm) that meets every
    limit, for each slab and support condition, and the limit that sets it.

    The deck's inputs are calc's (mm).  slabs: concrete above the deck's
    top face (mm): a list (or array) of slabs, a (from, to, step) tuple or
    its text "70:150:10" as --slab takes it, or one slab; at most 10,000
    rows.  supports: the support conditions, each a column: 1 a simple
    span, 2 or 3 continuous over equal spans (default (1, 2, 3)).  The
    other keywords are check's, with its defaults: section "50t" (IXME,
    ZXME) or "full" (IXM, ZXM); groove 1 (X1) or 2 (X2); concrete_weight
    kN/m3 (24); self_weight 77 kN/m3 x AL1P x t / B0 (True);
    construction_load N/m2 (1470; 0 or False: none); young N/mm2 (205000); the limits fb
    N/mm2 (205), deflection_ratio L / ratio (180), deflection_max mm (20),
    each off when False.

    Returns a pandas DataFrame (a SpanTable, a dict of numpy arrays, when
    pandas is not installed or frame=False): a row per slab, its index
    "slab_mm" (float32, mm); for each support condition N the columns
    "longest_span_N_mm" (float32, mm; NaN where the cell faulted) and
    "governing_N" (the limit: "stress_bottom", "stress_top",
    "deflection_ratio", "deflection_max"; a faulted cell's code); and
    "total_N_m2", the row's load w (float32, N/m2).  Its `attrs` state
    what was used, as the command's JSON does: family, name, kind, grade,
    "deck" (the figures read: X1_cm, IXME_cm4 ...), "inputs" (section,
    groove, concrete_kN_m3, self_weight, steel_kN_m3, construction_N_m2,
    young_N_mm2), "limits" (fb_N_mm2, deflection_ratio, deflection_max_mm;
    None when off), "formulas", "supports" and "span_step_mm" (10).

    Refused inputs raise ValueError (TypeError for a missing one) in the
    command's words.  A fault of the deck raises FaultError; a cell's
    fault too unless errors="return", which gives the table with the
    cell's code in its governing column.
    """
    if errors not in ("raise", "return"):
        raise ValueError(f"errors: {errors!r} is not 'raise' or 'return'")
    texts = _texts(family, name, kind, grade,
                   dict(t=t, W=W, H=H, B0=B0, B1=B1, B2=B2, F0=F0, D=D))
    given = dict(section=section, groove=groove,
                 concrete_weight=concrete_weight, self_weight=self_weight,
                 construction_load=construction_load, young=young, fb=fb,
                 deflection_ratio=deflection_ratio,
                 deflection_max=deflection_max)
    check_texts = [_check_text(k, given.get(k)) for k in _deckprop.check_keys]
    sweep, slab_texts = _slab_texts(slabs)
    built = _deckprop.span_table(texts, check_texts, sweep, slab_texts,
                                 _supports_text(supports))
    if "problems" in built:  # the deck itself: refused, or it faults
        problems = built["problems"]
        if not problems[0][3]:
            _refuse(problems)
        deck = Result(_deckprop.evaluate(texts), texts)
        raise FaultError(deck.code, deck.fault, deck.stage, deck)
    if "check_problem" in built:
        key, message = built["check_problem"]
        raise ValueError(f"{key}: {message}" if key else message)
    if "json" not in built:  # the figures the check reads faulted
        code, message = built["fault"]
        raise FaultError(code, message, "span_check", None)
    document = _json.loads(built["json"])
    del document["rows"]
    attrs = dict(document, supports=list(built["supports"]),
                 span_step_mm=_deckprop.span_step_mm)
    columns = {}
    for k, n in enumerate(built["supports"]):
        columns[f"longest_span_{n}_mm"] = built["longest"][:, k].copy()
        columns[f"governing_{n}"] = _object_column([row[k] for row in built["governing"]])
    columns["total_N_m2"] = built["total"][:, 0].copy()
    out = _span_frame(built["slabs"], columns, attrs, frame)
    if built["fault"] is not None and errors == "raise":
        code, message = built["fault"]
        raise FaultError(code, message, "span_check", out)
    return out


def _object_column(values):
    import numpy

    array = numpy.empty(len(values), dtype=object)
    array[:] = values
    return array


def _pandas(frame):
    """pandas, when a DataFrame is wanted: frame True (pandas must import),
    None (if pandas imports) or False (never); else None."""
    if frame is False:
        return None
    try:
        import pandas
    except ImportError:
        if frame:
            raise
        return None
    return pandas


def _span_frame(slabs, columns, attrs, frame):
    pandas = _pandas(frame)
    if pandas is None:
        return SpanTable(dict(slab_mm=slabs, **columns), attrs)
    out = pandas.DataFrame(columns, index=pandas.Index(slabs, name="slab_mm"))
    out.attrs.update(attrs)
    return out


def _drawing(texts, sheet):
    svg, problem = _deckprop.draw(texts, bool(sheet))
    if svg is None:
        if isinstance(problem, list):
            _refuse(problem)
        raise ValueError(problem)
    return svg


def draw(family: str, *, t, W, H, B0, B1, B2, F0, D, kind: str = "DECK",
         grade: str | None = None, name: str = "", sheet: bool = False) -> str:
    """The drawing of a deck's cross-section as SVG text, as `deckprop draw`.

    The inputs are calc's (dimensions in mm); sheet=True draws the whole
    sheet instead of one pitch.  A deck that faults or cannot be drawn
    raises ValueError.
    """
    texts = _texts(family, name, kind, grade,
                   dict(t=t, W=W, H=H, B0=B0, B1=B1, B2=B2, F0=F0, D=D))
    return _drawing(texts, sheet)


def _column(key, values, rows):
    """A table's input as the C++ side takes it: a str for every row, a
    float32 array, or a list of str."""
    import numpy

    if values is None:
        return None
    if isinstance(values, str):
        return values
    if isinstance(values, _numbers.Real) and not isinstance(values, bool):
        return _text(key, values)
    array = numpy.asarray(values)
    if array.ndim != 1:
        raise ValueError(f"{key}: not a column (shape {array.shape})")
    if array.dtype.kind == "b":
        raise TypeError(f"{key}: a bool is not a dimension")
    if array.dtype.kind in "fiu" and key in _DIMENSIONS:
        return numpy.ascontiguousarray(array, dtype=numpy.float32)
    if array.dtype.kind == "U":  # fixed-width texts, read as they are
        return numpy.ascontiguousarray(array)
    # Texts, numbers and None as Python objects, which the C++ side reads.
    return numpy.ascontiguousarray(array, dtype=object)


def _columns_of(data):
    """The columns of a DataFrame, a dict of sequences or a list of dicts."""
    if data is None:
        return {}, None
    if hasattr(data, "columns") and hasattr(data, "index"):  # a DataFrame
        return {str(c): data[c].to_numpy() for c in data.columns}, data.index
    if isinstance(data, dict):
        return dict(data), None
    if isinstance(data, (list, tuple)):
        keys = list(dict.fromkeys(k for row in data for k in row))
        return {k: [row.get(k) for row in data] for k in keys}, None
    raise TypeError(f"data: a DataFrame, a dict of columns or a list of dicts, "
                    f"not {type(data).__name__}")


def table(data=None, *, threads: int | None = None, frame: bool | None = None,
          **columns):
    """Computes a table of decks, as `deckprop table` does, on C++ threads.

    data: a pandas DataFrame, a dict of columns (numpy arrays or lists) or
    a list of dicts, the columns named as the table's CSV header takes them
    (family, name, kind, t, W, H, B0, B1, B2, F0, D, grade; also "t_mm",
    "t(mm)" or the Japanese labels; output columns such as "IX_cm4" are
    passed over).  Keywords give a column, or one value for every row
    (family="steel").  Dimensions in mm, numbers or texts as calc reads them.

    Returns a DataFrame (a dict of numpy arrays when pandas is not installed,
    or frame=False) with the rows in input order: each figure a float32
    column keyed as calc's JSON (IX_cm4 in cm4 ...), NaN where the row has
    no such figure; `error`, the code of a row refused (INPUT, F6103) or
    faulted (M6103), "" for a computed row, and `message`, its words.  The
    rows are computed on `threads` threads (default: every processor)
    with the GIL released.
    """
    import numpy

    given, index = _columns_of(data)
    given.update(columns)
    lengths = {len(v) for v in given.values()
               if not isinstance(v, (str, _numbers.Number)) and v is not None}
    if len(lengths) > 1:
        raise ValueError(f"columns of different lengths: {sorted(lengths)}")
    rows = lengths.pop() if lengths else 1
    from_keys = {}
    for name, values in given.items():
        input_key = _deckprop.column_input(str(name))
        if input_key is None:  # the reader passes it over or refuses it
            from_keys[str(name)] = ""
            continue
        converted = _column(input_key, values, rows)
        if converted is not None:
            from_keys[str(name)] = converted
    family = given.get("family")
    steel_only = isinstance(family, str) and family.strip().lower() == "steel"
    if threads is None:
        threads = len(_os.sched_getaffinity(0))
    keys, figures, errors = _deckprop.table(from_keys, rows, steel_only,
                                            int(threads))
    error = numpy.full(rows, "", dtype=object)
    message = numpy.full(rows, "", dtype=object)
    for row, code, words in errors:
        error[row] = code
        message[row] = words
    pandas = _pandas(frame)
    if pandas is None:
        out = dict(zip(keys, figures))
        out["error"] = error
        out["message"] = message
        return out
    # One block of the figures as they were computed, not copied.
    out = pandas.DataFrame(figures.T, columns=keys, index=index, copy=False)
    out["error"] = error
    out["message"] = message
    return out


def figure_table(family: str = "steel") -> list[dict]:
    """Every figure of a family's report in report order, and the top
    fibre's moduli: key, name, label, unit, group, column (full_section,
    effective_50t or ""), keys_only (a KEYS sheet's only), top_fibre."""
    if family not in ("steel", "coated"):
        raise ValueError(f"family: {family!r} is not steel or coated")
    fields = ("key", "name", "label", "unit", "group", "column", "keys_only",
              "top_fibre")
    return [dict(zip(fields, row)) for row in _deckprop.figure_table(family)]


def grades() -> dict[str, float]:
    """The coated deck's material grades and their allowances Teq (mm)."""
    return dict(_deckprop.grades())
