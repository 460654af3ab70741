# The areas only: data.table::fread, then caTools::colAUC over every marker
# column at once (its Wilcoxon algorithm; no standard errors or limits).
# colAUC takes no missing values, so each column's are left out for that
# column alone, as the screen does. Timed from outside as a whole process
# (bench/analysis/screen_timing.sh); with a second argument the areas go
# there, one marker a line.
#   Rscript bench/analysis/catools_screen.R FILE [OUT]   (Debian's r-cran-data.table, r-cran-catools)
suppressMessages({
  library(data.table)
  library(caTools)
})
args <- commandArgs(TRUE)
d <- fread(args[1], na.strings = ".")
y <- d$Disease
markers <- setdiff(names(d), "Disease")
if (d[, sum(is.na(.SD)), .SDcols = markers] == 0) {
  a <- colAUC(as.matrix(d[, ..markers]), y, alg = "Wilcoxon")[1, ]
} else {
  a <- vapply(markers, function(m) {
    x <- d[[m]]
    keep <- !is.na(x)
    colAUC(x[keep], y[keep], alg = "Wilcoxon")[1, 1]
  }, numeric(1))
}
if (length(args) > 1) writeLines(sprintf("%s %.15g", markers, a), args[2])
