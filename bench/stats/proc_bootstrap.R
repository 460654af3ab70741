# The R side of docs/PERFORMANCE.md, "Bootstrap limits and partial areas":
# pROC's stratified bootstrap with 2000 replicates on the cases that
# bench_stats writes, the call timed inside R.
#   Rscript bench/stats/proc_bootstrap.R CASES area|partial|compare
# area:    ci.auc(method = "bootstrap") of the whole area;
# partial: the same of the partial area over specificity 0.8 to 1
#          (McClish's correction on, as the program gives both forms);
# compare: roc.test(method = "bootstrap", paired) of the partial areas of
#          the value and the second surrogate of BM_ComparePartial.
# Prints one line: the milliseconds of the call, then its figures.
suppressMessages(library(pROC))
args <- commandArgs(trailingOnly = TRUE)
cases <- read.csv(args[1])
what <- args[2]
curve <- function(x, partial) {
  if (partial)
    roc(cases$gold, x, levels = c(0, 1), direction = "<", quiet = TRUE,
        partial.auc = c(1, 0.8), partial.auc.focus = "specificity", partial.auc.correct = TRUE)
  else roc(cases$gold, x, levels = c(0, 1), direction = "<", quiet = TRUE)
}
set.seed(1989)
if (what == "compare") {
  second <- cases$value + ((0:(nrow(cases) - 1)) * 7919) %% 2000
  a <- curve(cases$value, TRUE)
  b <- curve(second, TRUE)
  elapsed <- system.time(t <- roc.test(a, b, method = "bootstrap", boot.n = 2000, paired = TRUE,
                                       progress = "none"))[["elapsed"]]
  cat(sprintf("%.0f ms; D %.4f, p %.4g\n", 1000 * elapsed, t$statistic, t$p.value))
} else {
  r <- curve(cases$value, what == "partial")
  elapsed <- system.time(ci <- ci.auc(r, method = "bootstrap", boot.n = 2000, progress = "none"))[["elapsed"]]
  cat(sprintf("%.0f ms; %.6f (%.6f, %.6f)\n", 1000 * elapsed, ci[2], ci[1], ci[3]))
}
