# The comparison figure for docs/PERFORMANCE.md ("Statistics"): R's pROC on
# the cases that bench_stats writes, timed inside R.
#   Rscript bench/stats/proc_timing.R build-*/bench/stats/stats_bench_cases.csv
# One call is roc + auc + ci.auc(method = "delong"), as for one group of the
# nonparametric model; it is repeated 20 times after one warm-up call.

suppressMessages(library(pROC))
args <- commandArgs(trailingOnly = TRUE)
cases <- read.csv(if (length(args) > 0) args[1] else "stats_bench_cases.csv")

one_call <- function() {
  r <- roc(cases$gold, cases$value, levels = c(0, 1), direction = "<", quiet = TRUE)
  a <- auc(r)
  ci.auc(r, method = "delong")
}

ci <- one_call()
repetitions <- 20
elapsed <- system.time(for (i in seq_len(repetitions)) one_call())[["elapsed"]]
se <- sqrt(var(roc(cases$gold, cases$value, levels = c(0, 1), direction = "<", quiet = TRUE), method = "delong"))
cat(sprintf("pROC %s: %d cases, area %.6f, seArea %.6f\n", packageVersion("pROC"), nrow(cases), ci[2], se))
cat(sprintf("roc + auc + ci.auc(delong): %.2f ms per call (%d calls)\n", 1000 * elapsed / repetitions, repetitions))
