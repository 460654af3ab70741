#pragma once
// The graph bitmaps a run leaves in the current folder: tmpROCgrp1.bmp,
// tmpROCgrp2.bmp, ... (one per group), tmpROCall.bmp and tmpCIplot.bmp.

#include <string>

// The name of the bitmap of group n: "tmpROCgrp" + n + ".bmp".
std::string groupBitmapName(int n);

// Deletes tmpROCgrp1.bmp, tmpROCgrp2.bmp, ... up to 999, stopping at the
// first number without a file, then tmpROCall.bmp and tmpCIplot.bmp if they
// exist. Returns 0, or 1 as soon as a file that exists cannot be deleted
// (the files after it are left alone).
int DELETETEMPBITMAPS();
