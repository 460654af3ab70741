# The R side of "Accuracy at cut-offs" in docs/PERFORMANCE.md: reads the
# file with fread, builds the ROC (gold 0 negative, 1 positive, high values
# positive), takes every cut-off's coordinates and the bootstrap limits of
# the Youden criterion with 1000 replicates. Prints the time of roc, coords
# and ci.coords in milliseconds.
#   Rscript proc_accuracy.R FILE [OUT]   (OUT: the Youden criterion and its
#   limits, for a look beside Torvik's)
suppressMessages({library(pROC); library(data.table)})
args <- commandArgs(trailingOnly = TRUE)
d <- fread(args[1])
set.seed(20250917)
t0 <- proc.time()[["elapsed"]]
r <- roc(d$gold, d$marker, levels = c(0, 1), direction = "<", quiet = TRUE)
all <- coords(r, "all", ret = c("threshold", "sensitivity", "specificity", "tp", "fn", "fp", "tn", "ppv", "npv"),
              transpose = FALSE)
best <- ci.coords(r, "best", best.method = "youden", boot.n = 1000, progress = "none", best.policy = "random",
                  ret = c("threshold", "sensitivity", "specificity", "youden"))
t1 <- proc.time()[["elapsed"]]
cat(sprintf("%.1f\n", (t1 - t0) * 1000))
if (length(args) > 1) {
  b <- coords(r, "best", best.method = "youden", ret = c("threshold", "sensitivity", "specificity", "youden"),
              transpose = TRUE)
  writeLines(c(sprintf("pROC: %d cut-offs, Youden threshold %s (J = %.6f), J limits (%.4f, %.4f), threshold limits (%s, %s)",
                       nrow(all), format(b[["threshold"]]), b[["youden"]] - 1,
                       best$youden[1] - 1, best$youden[3] - 1, format(best$threshold[1]), format(best$threshold[3]))),
             args[2])
}
