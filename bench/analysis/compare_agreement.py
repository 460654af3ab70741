#!/usr/bin/env python3
# The largest differences between torvik-batch compare's JSON and pROC's
# figures (proc_compare.R's OUT): areas, differences, z and p, absolute, and
# p relative to pROC's.
#   compare_agreement.py TORVIK.json PROC.txt
import json, sys
ours = json.load(open(sys.argv[1]))["comparisons"][0]
area = {c["name"]: c["area"] for c in ours["curves"]}
pairs = {(p["first"], p["second"]): p for p in ours["pairs"]}
worst = {"area": 0, "difference": 0, "z": 0, "p": 0, "p_rel": 0}
for line in open(sys.argv[2]):
    a, b, A, B, z, p = line.split()
    A, B, z, p = map(float, (A, B, z, p))
    q = pairs[(a, b)]
    worst["area"] = max(worst["area"], abs(area[a] - A), abs(area[b] - B))
    worst["difference"] = max(worst["difference"], abs(q["difference"] - (A - B)))
    worst["z"] = max(worst["z"], abs(q["z"] - z))
    worst["p"] = max(worst["p"], abs(q["p"] - p))
    if p > 0: worst["p_rel"] = max(worst["p_rel"], abs(q["p"] - p) / p)
print(json.dumps(worst))
