# The peer of the statistics-file benchmark: one read of an SPSS file with
# R's haven, in a process of its own.  Rscript bench/files/haven_read_sav.R FILE.sav
d <- haven::read_sav(commandArgs(trailingOnly = TRUE)[1])
stopifnot(nrow(d) > 0)
