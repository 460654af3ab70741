# What the screen benchmark compares torvik-batch screen with: read the file
# with data.table::fread, then for every marker pROC's roc and ci.auc by
# DeLong's method (cases with the marker missing left out, controls 0 <
# cases 1), one call each. Timed from outside as a whole process
# (bench/analysis/screen_timing.sh). With a second argument the areas and
# limits are written there, one marker a line.
#   Rscript bench/analysis/proc_screen.R FILE [OUT]   (Debian's r-cran-data.table, r-cran-proc)
suppressMessages({
  library(data.table)
  library(pROC)
})
args <- commandArgs(TRUE)
d <- fread(args[1], na.strings = ".")
markers <- setdiff(names(d), "Disease")
out <- character(length(markers))
for (i in seq_along(markers)) {
  r <- roc(d$Disease, d[[markers[i]]], levels = c(0, 1), direction = "<", quiet = TRUE)
  ci <- ci.auc(r, method = "delong")
  out[i] <- sprintf("%s %.15g %.15g %.15g", markers[i], ci[2], ci[1], ci[3])
}
if (length(args) > 1) writeLines(out, args[2])
