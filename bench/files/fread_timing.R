# data.table::fread with one thread on the reader benchmark's file, for
# docs/PERFORMANCE.md: best and median of N reads, each timed alone.
#   Rscript bench/files/fread_timing.R FILE [N]     (Debian's r-cran-data.table)
suppressMessages(library(data.table))
args <- commandArgs(TRUE)
path <- args[1]
runs <- if (length(args) > 1) as.integer(args[2]) else 5
setDTthreads(1)
times <- numeric(0)
for (i in seq_len(runs)) {
  t <- system.time(d <- fread(path, na.strings = ".", nThread = 1))[["elapsed"]]
  times <- c(times, t)
}
cat(sprintf("fread %s: %d x %d, best %.0f ms, median %.0f ms (%s)\n",
            as.character(packageVersion("data.table")), nrow(d), ncol(d),
            1000 * min(times), 1000 * median(times), paste(round(1000 * times), collapse = ", ")))
