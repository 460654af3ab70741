#!/usr/bin/env python3
# The whole-process counterpart of `torvik-batch convert IN OUT`: pandas reads
# the file (C engine, "." as missing) and writes it again with to_csv, the
# missing values as ".", without the row index.
#   /usr/bin/python3 bench/files/pandas_convert.py IN OUT     (Debian's python3-pandas)
import sys

import pandas as pd

frame = pd.read_csv(sys.argv[1], engine="c", na_values=".")
frame.to_csv(sys.argv[2], index=False, na_rep=".")
