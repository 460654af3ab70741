#!/usr/bin/env python3
# pandas.read_csv (C engine, "." as missing) on the reader benchmark's file,
# for docs/PERFORMANCE.md: best and median of N reads, each timed alone.
#   /usr/bin/python3 bench/files/pandas_timing.py FILE [N]     (Debian's python3-pandas)
import statistics
import sys
import time

import pandas as pd

path = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
times = []
for _ in range(runs):
    start = time.perf_counter()
    frame = pd.read_csv(path, engine="c", na_values=".")
    times.append(time.perf_counter() - start)
print(f"pandas {pd.__version__}: {frame.shape[0]} x {frame.shape[1]}, "
      f"best {min(times) * 1000:.0f} ms, median {statistics.median(times) * 1000:.0f} ms "
      f"({', '.join(f'{t * 1000:.0f}' for t in times)})")
