# The areas only: data.table::fread, then caTools::colAUC over the matrix of
# every marker column at once (its Wilcoxon algorithm; no standard errors or
# limits), the fastest form it has. That form does not leave out missing
# values, so with a second argument the areas are computed again column by
# column without them, as the screen takes them, and written there, one
# marker a line (for the agreement, not timed). Timed from outside as a
# whole process (bench/analysis/screen_timing.sh).
#   Rscript bench/analysis/catools_screen.R FILE [OUT]   (Debian's r-cran-data.table, r-cran-catools)
suppressMessages({
  library(data.table)
  library(caTools)
})
args <- commandArgs(TRUE)
d <- fread(args[1], na.strings = ".")
y <- d$Disease
markers <- setdiff(names(d), "Disease")
a <- colAUC(as.matrix(d[, ..markers]), y, alg = "Wilcoxon")
if (length(args) > 1) {
  a <- vapply(markers, function(m) {
    x <- d[[m]]
    keep <- !is.na(x)
    colAUC(x[keep], y[keep], alg = "Wilcoxon")[1, 1]
  }, numeric(1))
  writeLines(sprintf("%s %.15g", markers, a), args[2])
}
