#!/usr/bin/env python3
# The data of "Comparison of ROC areas" in docs/PERFORMANCE.md: 10000 cases,
# a gold standard 0/1 (about 40 % positive) and eight correlated markers
# s1..s8 (a shared normal part, 0.6 of it, and an own one, 0.8, shifted by
# 0.2 to 1.2 for the positives), written with two or three decimals so that
# each marker has many ties. A fixed seed: the same file every time.
#   make_compare_file.py OUT.csv
import random
import sys

random.seed(11)
shift = [0.2, 0.4, 0.5, 0.6, 0.8, 0.8, 1.0, 1.2]
with open(sys.argv[1], "w") as f:
    f.write("gold," + ",".join("s%d" % j for j in range(1, 9)) + "\n")
    for _ in range(10000):
        g = 1 if random.random() < 0.4 else 0
        base = random.gauss(0, 1)
        values = []
        for j in range(8):
            v = 0.6 * base + 0.8 * random.gauss(0, 1) + g * shift[j]
            values.append("%.2f" % v if j % 2 == 0 else "%.3f" % v)
        f.write("%d," % g + ",".join(values) + "\n")
