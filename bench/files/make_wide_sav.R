# Writes the SPSS file of the statistics-file benchmark with R's haven:
# 10000 cases x 1000 numeric variables v1..v1000, each value a number of up
# to three digits before the point and three after, about 1 % of them
# system-missing (as the text benchmark's file). Byte-compressed, haven's
# default for .sav.
#   Rscript bench/files/make_wide_sav.R OUT.sav
args <- commandArgs(trailingOnly = TRUE)
out <- if (length(args) >= 1) args[1] else "/tmp/torvik_bench_wide.sav"
set.seed(20270102)
cases <- 10000
vars <- 1000
x <- round(runif(cases * vars, 0, 1000), 3)
x[runif(cases * vars) < 0.01] <- NA
d <- as.data.frame(matrix(x, nrow = cases, ncol = vars))
names(d) <- paste0("v", seq_len(vars))
haven::write_sav(d, out)
