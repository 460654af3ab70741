#pragma once
// Helpers of the report tests: a fixture with the names every expected
// block uses, and the comparison of a block with its expected lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "reports/statistics_report.h"

// The lines of a report text. Fails the test when the text does not have the
// form a report window holds: every line ended by CR LF (no lone CR or LF),
// no trailing blanks, at most 80 characters.
inline std::vector<std::string> reportLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the text does not end with CR LF: \"" << text.substr(start) << "\"";
            break;
        }
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in \"" << line << "\"";
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blanks in \"" << line << "\"";
        EXPECT_LE(characterCount(line), 80u) << "\"" << line << "\"";  // characters, not bytes
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Compares a block line by line, blank lines included.
inline void expectBlock(const std::string& text, const std::vector<std::string>& expected)
{
    const std::vector<std::string> actual = reportLines(text);
    const std::size_t n = std::max(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string a = i < actual.size() ? actual[i] : "<no line>";
        const std::string e = i < expected.size() ? expected[i] : "<no line>";
        EXPECT_EQ(a, e) << "line " << i + 1;
    }
}

// The expected lines: head, then rest.
inline std::vector<std::string> after(std::vector<std::string> head, const std::vector<std::string>& rest)
{
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
}

// The end of a block whose fit is not available: the opening line, the
// reason (none when reason is nullptr) and the rule.
inline std::vector<std::string> unavailableEnd(const char* reason)
{
    std::vector<std::string> lines = {"", "    These data are not available because"};
    if (reason) lines.push_back(reason);
    lines.push_back("________________________________________________________________________________");
    return lines;
}

// The fits that are not available and the reason line each gives (nullptr:
// none), shared by the binormal blocks.
struct UnavailableCase {
    int K, status;
    const char* reason;
};
inline const UnavailableCase UNAVAILABLE_CASES[] = {
    {1, 0, "    there are not enough useable data points."},
    {1, 2, "    there are not enough useable data points."},
    {5, 1, "    the parameters could not be estimated."},
    {5, 2, "    a singular covariance matrix was encountered."},
    {5, 3, "    max iterations were used without convergence."},
    {5, 4, nullptr},
};

// The five-category example: nNeg = (33, 6, 6, 11, 2), nPos = (3, 2, 2, 11,
// 33), the cumulative fractions, and the figures of its maximum-likelihood
// binormal fit (boundaries, D-Prime, B and the statistics).
inline const double FIVE_VALUES[] = {0, 1, 2, 3, 4, 5};
inline const int FIVE_NEG[] = {0, 33, 6, 6, 11, 2};
inline const int FIVE_POS[] = {0, 3, 2, 2, 11, 33};
inline const double FIVE_X[] = {0, 1.0, 25.0 / 58, 19.0 / 58, 13.0 / 58, 2.0 / 58};
inline const double FIVE_Y[] = {0, 1.0, 48.0 / 51, 46.0 / 51, 44.0 / 51, 33.0 / 51};
inline const double FIVE_Z[] = {0, 0.169768, 0.463215, 0.766860, 1.797938};
constexpr double FIVE_DPRIME = 2.323671, FIVE_B = 0.713002;
inline RocStatistics fiveCategoryStatistics()
{
    RocStatistics s;
    s.area = 0.911331;
    s.seArea = 0.0296;
    s.dArea = 1.9078;
    s.seDArea = 0.2113;
    s.dPrime = FIVE_DPRIME;
    s.seDPrime = 0.5036;
    s.a = 1.656782;
    s.seA = 0.3121;
    s.b = FIVE_B;
    s.seB = 0.2162;
    s.covAB = 0.05;
    s.logLikelihood = -123.648553;
    s.chiSquare = 0.209;
    s.pChiSquare = 0.9008;
    s.df = 2;
    s.iterations = 4;
    return s;
}

// Every expected block of these tests is for the surrogate Score and the
// gold standard Disease, one group, no grouping or selection.
class ReportBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        TORVIK_VAR.SETTINGS.SURROGATE_NAME = "Score";
        TORVIK_VAR.SETTINGS.GOLD_NAME = "Disease";
    }
    void TearDown() override { resetGlobalState(); }
};

// The opening lines of every block of these tests after its title.
inline const char* const SURROGATE_LINE = "                   Surrogate = Score, Gold Standard = Disease";
inline const char* const RULE_LINE =
    "________________________________________________________________________________";
