// Writes the screen benchmark's input file (docs/PERFORMANCE.md, "Screening
// of markers"): a panel of 10000 cases x 1000 variables, the gold standard
// Disease (0/1, about 30 % positive) and 999 markers M001 ... M999, each a
// concentration with three decimals about 100 (sd 15), about 1 % of them
// missing ("."). One marker in ten separates the states, shifted by 0.1 to
// 1 sd (every twentieth downwards), the others do not. Fixed pseudo-random.
//   make_screen_file PATH
#include <cstdio>
#include <random>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screen_file PATH\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    constexpr int MARKERS = 999, CASES = 10000;
    std::mt19937 random(20270102);
    std::normal_distribution<double> normal(0.0, 1.0);
    double shift[MARKERS + 1] = {};
    for (int j = 1; j <= MARKERS; ++j)
        if (j % 10 == 0) shift[j] = (j % 20 == 0 ? -1.0 : 1.0) * (0.1 + 0.9 * ((j * 37) % 100) / 99.0);
    std::fprintf(f, "Disease");
    for (int j = 1; j <= MARKERS; ++j) std::fprintf(f, ",M%03d", j);
    std::fprintf(f, "\n");
    for (int c = 0; c < CASES; ++c) {
        const int disease = random() % 10 < 3 ? 1 : 0;
        std::fprintf(f, "%d", disease);
        for (int j = 1; j <= MARKERS; ++j) {
            const double z = normal(random) + (disease ? shift[j] : 0.0);
            if (random() % 100 == 0)
                std::fputs(",.", f);
            else
                std::fprintf(f, ",%.3f", 100.0 + 15.0 * z);
        }
        std::fprintf(f, "\n");
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
