// The Torvik side in process of "Accuracy at cut-offs" in
// docs/PERFORMANCE.md: reads FILE (gold,marker rows as make_accuracy_file.py
// writes them; gold 1 positive, high values positive), then times what the
// run does for the report: the categories of every distinct value
// (CLASSIFY) and the whole table with the Youden criterion's bootstrap
// (CUTOFFACCURACY, 1000 replicates, the default seed, on all processors).
// Prints the milliseconds.
//   accuracy_table_timing FILE

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/categorize.h"
#include "stats/cutoff_accuracy.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: accuracy_table_timing FILE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string line;
    std::getline(in, line);  // the names row
    std::vector<double> values(1);
    std::vector<int> neg(1), pos(1);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int gold = 0;
        char comma = 0;
        double marker = 0;
        if (!(row >> gold >> comma >> marker)) continue;
        values.push_back(marker);
        neg.push_back(gold == 1 ? 0 : 1);
        pos.push_back(gold == 1 ? 1 : 0);
    }
    const int m = static_cast<int>(values.size()) - 1;
    int NPos = 0;
    for (int i = 1; i <= m; ++i) NPos += pos[i];

    const auto start = std::chrono::steady_clock::now();
    int K = 0;
    CLASSIFY(m, K, values.data(), neg.data(), pos.data(), 0, 0, 200);
    const CutoffAccuracy a = CUTOFFACCURACY(K, values.data(), neg.data(), pos.data(), 0, 0.95,
                                            double(NPos) / m, ACCURACY_DEFAULT_REPLICATES, ACCURACY_DEFAULT_SEED);
    const auto end = std::chrono::steady_clock::now();
    if (a.status != FIT_ESTIMATED || static_cast<int>(a.rows.size()) != K) return 1;
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(end - start).count());
    return 0;
}
