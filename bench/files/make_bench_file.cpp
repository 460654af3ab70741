// Writes the reader benchmark's input file, for measuring other readers on
// the same bytes (docs/PERFORMANCE.md):  make_bench_file PATH
#include <cstdio>

#include "bench_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_file PATH\n");
        return 2;
    }
    if (!bench_file::write(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
