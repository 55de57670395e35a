"""dilemma.strategies(): the strategy catalogue as a data frame."""

import pandas as _pandas

from dilemma import _dilemma


def strategies():
    """Every strategy name the programs accept, as a pandas DataFrame.

    One row per name, in the order of ``dilemma-tournament
    --list-strategies``: name, family, memory (how far back it reads, in
    words), memory_depth (the number of rounds, or <NA> when unbounded or
    set by the entry's table), draws ("no", "yes" or "can") and a one-line
    description.
    """
    table = _pandas.DataFrame(_dilemma.strategy_columns())
    # Whole numbers with gaps, rather than floats with NaN.
    table["memory_depth"] = table["memory_depth"].astype("Int64")
    return table
