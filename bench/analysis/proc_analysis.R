# What the batch benchmark compares torvik-batch analyze with: read the file
# with data.table::fread, then pROC's roc, auc and ci.auc by DeLong's method,
# once. Timed from outside as a whole process (bench/analysis/batch_timing.sh).
#   Rscript bench/analysis/proc_analysis.R FILE     (Debian's r-cran-data.table, r-cran-proc)
suppressMessages({
  library(data.table)
  library(pROC)
})
d <- fread(commandArgs(TRUE)[1])
r <- roc(d$Disease, d$Marker, levels = c(0, 1), direction = "<", quiet = TRUE)
a <- auc(r)
ci <- ci.auc(r, method = "delong")
cat(sprintf("pROC: area %.6f, 95%% limits %.6f to %.6f\n", as.numeric(a), ci[1], ci[3]))
