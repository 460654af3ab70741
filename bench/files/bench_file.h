#pragma once
// The large input file of the reader's benchmark: a names row and 10000
// cases of 1000 numeric variables, about 1 % of the values missing as ".",
// the rest fixed-point numbers of 2 to 3 digits before the point and 3 after.
// The same seed always gives the same bytes, so that every reader measured
// reads the same file.

#include <cstdio>
#include <random>
#include <string>

namespace bench_file {

constexpr int VARS = 1000;
constexpr int CASES = 10000;

// Writes the file; returns false when it cannot be written.
inline bool write(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::mt19937_64 random(20261220);
    std::string line;
    for (int v = 1; v <= VARS; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "%sx%04d", v > 1 ? "," : "", v);
        line += name;
    }
    line += '\n';
    std::fputs(line.c_str(), f);
    std::uniform_real_distribution<double> value(0.0, 500.0);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int c = 1; c <= CASES; ++c) {
        line.clear();
        for (int v = 1; v <= VARS; ++v) {
            if (v > 1) line += ',';
            if (percent(random) == 0) {
                line += '.';
            } else {
                char text[32];
                std::snprintf(text, sizeof text, "%.3f", value(random));
                line += text;
            }
        }
        line += '\n';
        if (std::fputs(line.c_str(), f) < 0) {
            std::fclose(f);
            return false;
        }
    }
    return std::fclose(f) == 0;
}

}  // namespace bench_file
