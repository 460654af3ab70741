# data.table::fread with one thread (or THREADS; 0: its default) on the
# reader benchmark's file, for docs/PERFORMANCE.md: best and median of N
# reads, each timed alone.
#   Rscript bench/files/fread_timing.R FILE [N] [THREADS]     (Debian's r-cran-data.table)
suppressMessages(library(data.table))
args <- commandArgs(TRUE)
path <- args[1]
runs <- if (length(args) > 1) as.integer(args[2]) else 5
threads <- if (length(args) > 2) as.integer(args[3]) else 1L
if (threads > 0) setDTthreads(threads)
threads <- getDTthreads()
times <- numeric(0)
for (i in seq_len(runs)) {
  t <- system.time(d <- fread(path, na.strings = ".", nThread = threads))[["elapsed"]]
  times <- c(times, t)
}
cat(sprintf("fread %s, %d threads: %d x %d, best %.0f ms, median %.0f ms (%s)\n",
            as.character(packageVersion("data.table")), threads, nrow(d), ncol(d),
            1000 * min(times), 1000 * median(times), paste(round(1000 * times), collapse = ", ")))
