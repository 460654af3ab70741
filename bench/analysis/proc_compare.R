# The R side of "Comparison of ROC areas" in docs/PERFORMANCE.md: reads the
# file with fread and runs pROC's paired DeLong roc.test for each of the 28
# pairs of s1..s8 (gold 0 negative, 1 positive, high values positive).
#   Rscript proc_compare.R FILE [OUT]   (OUT: one line per pair: first second
#   areaFirst areaSecond z p, for compare_agreement.py)
suppressMessages({library(pROC); library(data.table)})
args <- commandArgs(trailingOnly = TRUE)
d <- fread(args[1])
names <- paste0("s", 1:8)
rocs <- lapply(names, function(s) roc(d$gold, d[[s]], levels = c(0, 1), direction = "<", quiet = TRUE))
out <- c()
for (a in 1:7) for (b in (a + 1):8) {
  t <- roc.test(rocs[[a]], rocs[[b]], method = "delong", paired = TRUE)
  out <- c(out, sprintf("%s %s %.17g %.17g %.17g %.17g", names[a], names[b], t$estimate[1], t$estimate[2], t$statistic, t$p.value))
}
if (length(args) > 1) writeLines(out, args[2])
