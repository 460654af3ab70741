"""The agreement of torvik-batch screen with pROC and caTools on the
benchmark panel: the largest differences of the areas and limits (high
values positive) and of the areas in either direction.
  python3 screen_agreement.py SCREEN.json EITHER.json PROC.txt CATOOLS.txt"""
import json
import sys

high = {m["name"]: m for m in json.load(open(sys.argv[1]))["markers"]}
either = {m["name"]: m for m in json.load(open(sys.argv[2]))["markers"]}
worst = [0.0, 0.0, 0.0]
for line in open(sys.argv[3]):
    name, area, lower, upper = line.split()
    m = high[name]
    for i, (ours, theirs) in enumerate(((m["area"], area), (m["lower"], lower), (m["upper"], upper))):
        worst[i] = max(worst[i], abs(ours - float(theirs)))
print("pROC, %d markers: largest difference of the area %.1e, of the lower limit %.1e, of the upper %.1e"
      % (len(high), *worst))
largest = 0.0
for line in open(sys.argv[4]):
    name, area = line.split()
    largest = max(largest, abs(either[name]["area"] - float(area)))
print("caTools colAUC (max(A, 1 - A)): largest difference of the area %.1e" % largest)
