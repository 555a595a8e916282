# Type hints of the deckprop module.  Dimensions in mm; figures in the units
# their keys name (IX_cm4: cm4).
from typing import Any, Literal, Mapping, Sequence

import numpy as np
import numpy.typing as npt

__version__: str

Number = int | float | np.floating[Any] | str

class FaultError(ArithmeticError):
    code: str
    message: str
    stage: str
    result: Any  # the Result, the span table, or None
    def __init__(self, code: str, message: str, stage: str, result: Result) -> None: ...

class Result:
    family: str
    name: str
    kind: str
    grade: str | None
    figures: dict[str, float | None]
    units: dict[str, str]
    groups: dict[str, str]
    code: str | None
    fault: str | None
    stage: str | None
    def __getattr__(self, attribute: str) -> float | None: ...
    def as_dict(self) -> dict[str, Any]: ...
    def to_json(self) -> str: ...
    def svg(self, sheet: bool = ...) -> str: ...
    def _repr_svg_(self) -> str | None: ...
    def _repr_html_(self) -> str: ...

def calc(family: Literal["steel", "coated"] | str, *, t: Number, W: Number,
         H: Number, B0: Number, B1: Number, B2: Number, F0: Number, D: Number,
         kind: str = ..., grade: str | None = ..., name: str = ...,
         errors: Literal["raise", "return"] = ...) -> Result: ...

def draw(family: Literal["steel", "coated"] | str, *, t: Number, W: Number,
         H: Number, B0: Number, B1: Number, B2: Number, F0: Number, D: Number,
         kind: str = ..., grade: str | None = ..., name: str = ...,
         sheet: bool = ...) -> str: ...

class Check:
    code: str | None
    fault: str | None
    verdict: str | None
    ok: bool
    governing: str | None
    span_mm: float | None
    longest_span_mm: float | None
    def as_dict(self) -> dict[str, Any]: ...
    def to_json(self) -> str: ...

Limit = Number | Literal[False] | None

def check(family: Literal["steel", "coated"] | str, *, t: Number, W: Number,
          H: Number, B0: Number, B1: Number, B2: Number, F0: Number, D: Number,
          slab: Number, kind: str = ..., grade: str | None = ..., name: str = ...,
          span: Number | None = ..., supports: int | str | None = ...,
          section: Literal["50t", "full"] | None = ..., groove: int | str | None = ...,
          concrete_weight: Number | None = ..., self_weight: bool | str | None = ...,
          construction_load: Number | Literal[False] | None = ..., young: Number | None = ...,
          fb: Limit = ..., deflection_ratio: Limit = ..., deflection_max: Limit = ...,
          errors: Literal["raise", "return"] = ...) -> Check: ...

class SpanTable(dict[str, npt.NDArray[Any]]):
    # Without pandas: slab_mm (mm), longest_span_N_mm (mm), governing_N,
    # total_N_m2 (N/m2); attrs: every input, limit, default and formula.
    attrs: dict[str, Any]
    @property
    def inputs(self) -> dict[str, Any]: ...

Slabs = Number | Sequence[Number] | tuple[Number, Number, Number] | npt.ArrayLike

def span_table(family: Literal["steel", "coated"] | str, *, t: Number, W: Number,
               H: Number, B0: Number, B1: Number, B2: Number, F0: Number, D: Number,
               slabs: Slabs, supports: int | str | Sequence[int | str] = ...,
               kind: str = ..., grade: str | None = ..., name: str = ...,
               section: Literal["50t", "full"] | None = ..., groove: int | str | None = ...,
               concrete_weight: Number | None = ..., self_weight: bool | str | None = ...,
               construction_load: Number | Literal[False] | None = ..., young: Number | None = ...,
               fb: Limit = ..., deflection_ratio: Limit = ..., deflection_max: Limit = ...,
               errors: Literal["raise", "return"] = ...,
               frame: bool | None = ...) -> Any: ...  # a DataFrame, or a SpanTable

Column = Number | Sequence[Number] | npt.ArrayLike

def table(data: Any = ..., *, threads: int | None = ..., frame: bool | None = ...,
          **columns: Column) -> Any: ...

def figure_table(family: Literal["steel", "coated"] | str = ...) -> list[dict[str, Any]]: ...

def grades() -> dict[str, float]: ...
