// Writes the batch analysis benchmark's input file (docs/PERFORMANCE.md,
// "Batch analysis"): 10000 cases, a gold standard 0/1 and a marker with
// three decimals, 5000 negatives standard normal and 5000 positives from the
// binormal model with A = 1, B = 0.8, in a fixed pseudo-random order.
//   make_analysis_file PATH
#include <cstdio>
#include <random>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_analysis_file PATH\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::mt19937 random(20261220);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::fprintf(f, "Disease,Marker\n");
    for (int c = 0; c < 10000; ++c) {
        const int disease = static_cast<int>(random() % 2);
        // positives: mean A/B = 1.25, sd 1/B = 1.25
        const double marker = disease ? 1.25 + 1.25 * normal(random) : normal(random);
        std::fprintf(f, "%d,%.3f\n", disease, marker);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
