#include "reports/frequency_report.h"

#include "data/number_format.h"
#include "reports/report_routines.h"
#include "reports/report_text.h"
#include "reports/report_window.h"

namespace {

double share(long long count, long long total) { return total == 0 ? 0.0 : static_cast<double>(count) / total; }

// Counts in fields of 10, 9 and 10, then their shares of N in fields of 12,
// 11 and 11 with 4 decimals. The sums are taken in 64 bits: two counts near
// the largest int must show the field's asterisks, not a wrapped total.
std::string countColumns(long long pos, long long neg, long long N)
{
    return formatInteger(pos, 10) + formatInteger(neg, 9) + formatInteger(pos + neg, 10) +
           formatFixed(share(pos, N), 12, 4) + formatFixed(share(neg, N), 11, 4) +
           formatFixed(share(pos + neg, N), 11, 4);
}

}  // namespace

std::string frequencyBlock(int K, const double* values, const int* nNeg, const int* nPos, int NNeg, int NPos)
{
    std::string text;
    addHeader(text, "DATA FREQUENCIES FOR EACH SURROGATE VALUE");
    addLine(text, 1, 0, "                      Frequencies               Relative Frequencies");
    addLine(text, 0, 0, "      Surrogate    for Gold Standard             for Gold Standard");
    addLine(text, 0, 1, "        Value      Positive Negative    Sum      Positive Negative        Sum");
    if (K < 1) {
        addLine(text, 1, 0, "    There are no useable data points.");
        addRule(text);
        return text;
    }
    const long long N = static_cast<long long>(NPos) + NNeg;
    for (int i = 1; i <= K; ++i) {
        const int k = rowCategory(i, K);
        addLine(text, 0, 0, " " + WRITESUR(values[k]) + " " + countColumns(nPos[k], nNeg[k], N));
    }
    addLine(text, 1, 0, "          Sum " + countColumns(NPos, NNeg, N));
    addLine(text, 1, 0, "          Number of Surrogate Categories = " + integerText(K));
    addRule(text);
    return text;
}

void SHOFREQ(int group, int K, const double* values, const int* nNeg, const int* nPos, int NNeg, int NPos)
{
    writeReport(Report::Frequencies, group, frequencyBlock(K, values, nNeg, nPos, NNeg, NPos));
}
