"""The comparison of the remove-column benchmark, timed inside Python: a
pandas DataFrame of 10000 rows x 1000 float columns, its first column removed
with a copy of it kept for an undo, then put back in its place (the undo).
Usage: python3 pandas_remove_column.py RUNS"""
import sys
import time

import numpy as np
import pandas as pd

CASES, VARS = 10000, 1000


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 21
    values = np.add.outer(np.arange(1, CASES + 1, dtype=float), np.arange(1, VARS + 1) / 1000.0)
    names = ["Var%05d" % v for v in range(1, VARS + 1)]
    for _ in range(runs):
        df = pd.DataFrame(values.copy(), columns=names)
        start = time.perf_counter()
        kept = df[names[0]].copy()
        df = df.drop(columns=names[0])
        removed = time.perf_counter()
        df.insert(0, names[0], kept)
        undone = time.perf_counter()
        assert df.shape == (CASES, VARS) and df.iloc[9999, 0] == values[9999, 0]
        print("remove %.1f ms  undo %.1f ms" % ((removed - start) * 1e3, (undone - removed) * 1e3), flush=True)


if __name__ == "__main__":
    main()
