#!/usr/bin/env python3
"""The data of "Accuracy at cut-offs" in docs/PERFORMANCE.md: 10000 cases,
a gold standard 0/1 (4000 positives) and a marker with exactly 1000 distinct
values 1..1000. Negatives and positives come from two normal distributions
(means 0 and 1, standard deviation 1) cut into 1000 classes of equal
probability under the mixture; the first 1000 cases take each class once,
so every value occurs.
    python3 make_accuracy_file.py OUT.csv"""
import random
import statistics
import sys

CASES, POSITIVES, VALUES = 10000, 4000, 1000
rng = random.Random(20250917)
normal = statistics.NormalDist()
rows = []
for i in range(CASES):
    positive = 1 if i % 5 < 2 else 0  # 4000 of 10000
    if i < VALUES:
        value = i + 1
    else:
        z = rng.gauss(1.0 if positive else 0.0, 1.0)
        # The mixture's distribution function spreads the classes evenly.
        p = 0.6 * normal.cdf(z) + 0.4 * normal.cdf(z - 1.0)
        value = min(VALUES, int(p * VALUES) + 1)
    rows.append((positive, value))
assert sum(r[0] for r in rows) == POSITIVES
assert len({r[1] for r in rows}) == VALUES
with open(sys.argv[1], "w") as f:
    f.write("gold,marker\n")
    for positive, value in rows:
        f.write(f"{positive},{value}\n")
