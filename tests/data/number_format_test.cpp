/*
 * Compares the fixed-width number formatters and the numeric text recogniser with expected
 * results. Tables of value, width and decimals feed three parameterized suites, one for each
 * real-number form, while plain tests cover integers, text helpers and reading. The fixed form is
 * also compared with a second, slower calculation on random values and near-halves. The locale
 * test changes state of the whole process and puts it back at its end; the other tests share
 * nothing but constants.
 */
#include "data/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row for any of the three real-number forms. The expected text includes its leading blanks,
// so its length equals the width, also when it is all stars.
struct FieldCase {
    double x;
    int width;
    int decimals;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row,
// instead of dumping the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.x << " w=" << c.width << " d=" << c.decimals; }

class FixedField : public ::testing::TestWithParam<FieldCase> {};
TEST_P(FixedField, IsWrittenAsFortranFwd)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(formatFixed(c.x, c.width, c.decimals), c.expected);
}
// Rows often come in pairs on both sides of a limit. For example, -0.5 with three decimals needs
// five characters even without its zero, so width 5 gives -.500 and width 4 gives stars. Width 0
// gives an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, FixedField, ::testing::Values(
    FieldCase{2.5, 12, 3, "       2.500"},
    FieldCase{123.456, 7, 2, " 123.46"},
    FieldCase{-1234.5, 7, 1, "-1234.5"},
    FieldCase{-1234.5, 6, 1, "******"},   // the sign does not fit
    FieldCase{1234.5, 6, 1, "1234.5"},
    // Exact ties round away from zero; near-ties follow the binary value.
    FieldCase{0.125, 5, 2, " 0.13"},
    FieldCase{-0.125, 6, 2, " -0.13"},
    FieldCase{0.0625, 6, 3, " 0.063"},
    FieldCase{2.5, 3, 0, " 3."},
    FieldCase{-2.5, 4, 0, " -3."},
    FieldCase{1.005, 6, 2, "  1.00"},     // 1.00499999...
    FieldCase{2.675, 5, 2, " 2.67"},      // 2.67499999...
    FieldCase{99.95, 5, 1, "100.0"},      // 99.95000000000000284...
    // The carry adds a digit, which may or may not fit.
    FieldCase{9.96, 4, 1, "10.0"},
    FieldCase{9.96, 3, 1, "***"},
    // Zero and values that round to zero carry no sign.
    FieldCase{0.0, 4, 0, "  0."},
    FieldCase{0.0, 5, 1, "  0.0"},
    FieldCase{-0.0, 5, 1, "  0.0"},
    FieldCase{-0.0001, 6, 3, " 0.000"},
    FieldCase{0.4, 3, 0, " 0."},
    // The leading zero goes only when that makes the value fit.
    FieldCase{0.5, 5, 3, "0.500"},
    FieldCase{0.5, 4, 3, ".500"},
    FieldCase{-0.5, 5, 3, "-.500"},
    FieldCase{-0.5, 4, 3, "****"},
    FieldCase{1.0e20, 25, 2, " 100000000000000000000.00"},
    FieldCase{1.0e-30, 8, 5, " 0.00000"},
    FieldCase{kInf, 5, 1, "*****"},
    FieldCase{kNaN, 5, 1, "*****"},
    FieldCase{1.0, 0, 0, ""}));

// Fw.d worked out from printf's exact expansion of the binary value (glibc
// prints every digit), rounded half away from zero by hand.
std::string fixedByHand(double x, int width, int decimals)
{
    // A double has at most 309 digits before the point and 1074 after it, so 1100 decimals lose
    // nothing and the whole text fits the buffer.
    std::vector<char> buf(1500);
    // The sign is left out here and decided after rounding. The value must be finite, because
    // infinity and NaN print without the point that the next steps split at.
    std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(x));
    std::string s(buf.data());
    const std::size_t point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1);
    std::size_t keep = point + static_cast<std::size_t>(decimals);
    // The digits are exact, so the first dropped one settles the rounding. For 2.675 with two
    // decimals, keep is 3 and the digits start 2674, so the 4 rounds down; 0.125 gives 0125 and
    // rounds up.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    std::size_t intLen = point;
    if (up) {
        // Carries through trailing nines. For 9.96 with one decimal, 99 becomes 00, a 1 goes in
        // front, and intLen grows to 2, which gives 10.0.
        std::size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++intLen;
        } else {
            ++digits[i - 1];
        }
    }
    std::string intPart = digits.substr(0, intLen);
    while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
    // Looks at the rounded digits, so -0.0001 with three decimals loses its sign.
    const bool negative = std::signbit(x) && digits.find_first_not_of('0') != std::string::npos;
    std::string text = (negative ? "-" : "") + intPart + "." + digits.substr(intLen);
    // With no decimals the zero must stay, or nothing but a point would be left. The first zero in
    // the text is the one before the point, even after a minus sign.
    if (static_cast<int>(text.size()) > width && decimals > 0 && intPart == "0")
        text.erase(text.find('0'), 1);
    // This test must come after the zero is dropped. It also keeps the subtraction below from
    // wrapping around.
    if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Random values of every size, and the doubles nearest to the halves between
// two shown values (where a rounding decided on a rounded product would go
// wrong), against the figures worked out by hand.
TEST(FixedField, AgreesWithTheExactExpansionOnRandomValuesAndNearHalves)
{
    std::mt19937_64 rng(20261221);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 17), decimalsOf(0, 14), sign(0, 1);
    std::vector<std::pair<double, int>> cases;
    for (int i = 0; i < 20000; ++i) {
        const int d = decimalsOf(rng);
        double x = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (sign(rng)) x = -x;
        cases.emplace_back(x, d);
        // k + 1/2 units of the last shown place, and its two neighbours.
        const double unit = std::pow(10.0, -d);
        // For x = 2.37 and one decimal, floor(23.7) + 0.5 is 23.5, which gives 2.35. The product
        // is itself rounded, so the neighbours on both sides are needed to cover values just below
        // and just above the half.
        const double half = (std::floor(std::fabs(x) / unit) + 0.5) * unit;
        for (double h : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) cases.emplace_back(h, d);
    }
    // These values are held exactly in binary, so they are true ties at some of the decimals
    // tried: 2.5 at none, 0.125 at two.
    for (double t : {0.5, 1.5, 2.5, 0.125, 0.375, 1e15 + 0.5, 1125899906842623.5, 1125899906842624.5})
        for (int d = 0; d < 4; ++d) cases.emplace_back(t, d);
    int wrong = 0;
    for (const auto& [x, d] : cases) {
        // Width 12 is too narrow for many of the values, so stars and dropped zeros are compared
        // too.
        for (int width : {12, 30}) {
            const std::string expected = fixedByHand(x, width, d);
            // The counter goes up on a mismatch only, and the report stops after ten so that one
            // broken rule does not flood the output.
            if (formatFixed(x, width, d) != expected && ++wrong <= 10)
                ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << ") w=" << width
                              << " d=" << d << ": " << formatFixed(x, width, d) << " != " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class ExponentField : public ::testing::TestWithParam<FieldCase> {};
TEST_P(ExponentField, IsWrittenAsFortranEwd)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(formatExponent(c.x, c.width, c.decimals), c.expected);
}
// The mantissa lies between 0.1 and 1, so 1234.5 is 0.12345E+04 before rounding. A three-digit
// exponent takes the place of the letter and the field keeps its length. With no decimals there is
// no significant digit to show, so stars are expected even at width 8.
INSTANTIATE_TEST_SUITE_P(Cases, ExponentField, ::testing::Values(
    FieldCase{1234.5, 10, 4, "0.1235E+04"},   // exact tie, away from zero
    FieldCase{1234.5, 12, 4, "  0.1235E+04"},
    FieldCase{-1234.5, 11, 4, "-0.1235E+04"},
    FieldCase{-1234.5, 10, 4, "-.1235E+04"},
    FieldCase{-1234.5, 9, 4, "*********"},
    FieldCase{0.0, 10, 4, "0.0000E+00"},
    FieldCase{9.99996, 10, 4, "0.1000E+02"},  // the carry moves the exponent
    FieldCase{0.05, 10, 4, "0.5000E-01"},
    FieldCase{1.0e-100, 10, 4, "0.1000E-99"},
    FieldCase{1.0e-101, 10, 4, "0.1000-100"},  // three digits: no letter
    FieldCase{-1.0e300, 11, 4, "-0.1000+301"},
    FieldCase{2.5, 21, 15, "0.250000000000000E+01"},
    FieldCase{0.5, 8, 0, "********"},
    FieldCase{kNaN, 6, 2, "******"}));

class ScientificField : public ::testing::TestWithParam<FieldCase> {};
TEST_P(ScientificField, IsWrittenAsFortranESwd)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(formatScientific(c.x, c.width, c.decimals), c.expected);
}
// Here a nonzero value has a nonzero digit before the point, so there is no zero to drop:
// -1.0e-300 needs twelve characters and gives stars at eleven. Rounding 9.9999951 to five decimals
// reaches ten, which raises the exponent.
INSTANTIATE_TEST_SUITE_P(Cases, ScientificField, ::testing::Values(
    FieldCase{-1234.567, 12, 5, "-1.23457E+03"},
    FieldCase{1.0e-10, 12, 5, " 1.00000E-10"},
    FieldCase{0.0, 12, 5, " 0.00000E+00"},
    FieldCase{1.0e20, 20, 14, "1.00000000000000E+20"},
    FieldCase{9.9999951, 11, 5, "1.00000E+01"},
    FieldCase{0.000123456, 10, 3, " 1.235E-04"},
    FieldCase{1.0e-300, 11, 5, "1.00000-300"},
    FieldCase{-1.0e-300, 11, 5, "***********"},
    FieldCase{5.0e-324, 12, 5, " 4.94066-324"},  // the smallest double
    FieldCase{1234.0, 6, 0, "1.E+03"},
    FieldCase{-kInf, 12, 5, "************"}));

TEST(IntegerField, IsRightAdjustedOrStars)
{
    EXPECT_EQ(formatInteger(42, 5), "   42");
    EXPECT_EQ(formatInteger(-42, 3), "-42");
    EXPECT_EQ(formatInteger(-42, 2), "**");
    EXPECT_EQ(formatInteger(0, 1), "0");
    EXPECT_EQ(formatInteger(123456, 5), "*****");
    EXPECT_EQ(formatInteger(7, 0), "");
}

TEST(FieldText, HelpersKeepOrSetTheLength)
{
    EXPECT_TRUE(fieldOverflowed("***"));
    EXPECT_FALSE(fieldOverflowed(""));
    EXPECT_FALSE(fieldOverflowed(" **"));
    EXPECT_EQ(leftAdjust("  ab "), "ab   ");
    EXPECT_EQ(leftAdjust("   "), "   ");
    EXPECT_EQ(trimRight(" a b  "), " a b");
    EXPECT_EQ(trimRight("   "), "");
    EXPECT_EQ(trimBoth("  a b  "), "a b");
    EXPECT_EQ(fitText("abc", 5), "abc  ");
    EXPECT_EQ(fitText("abcdef", 4), "abcd");
}

TEST(NumericText, AcceptsExactlyTheNumbersOfTheRule)
{
    struct Case { const char* text; double value; };
    // An exponent out of range is still a number: it reads as infinity or zero. The size of the
    // whole value counts, not the exponent alone, so a zero mantissa stays zero with e999 and
    // 1e-310 keeps its subnormal value.
    const Case numbers[] = {
        {"0", 0.0}, {"12", 12.0}, {"-3", -3.0}, {"+4", 4.0}, {"007", 7.0},
        {"1.", 1.0}, {".5", 0.5}, {"-.5", -0.5}, {"1.e5", 1.0e5}, {"1e5", 1.0e5},
        {"1E+05", 1.0e5}, {"2.5d-1", 0.25}, {"2.5D3", 2500.0}, {"-1.5e-3", -0.0015},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"0.0000000001e320", HUGE_VAL},
        {"1e-400", 0.0}, {"123456789012345678901234567890e-400", 0.0}, {"0.000e999", 0.0},
        {"1e-310", 1.0e-310},
    };
    for (const Case& c : numbers) {
        // No row expects -99, so a result that was not stored shows up.
        double v = -99.0;
        EXPECT_TRUE(isNumericText(c.text, &v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_TRUE(isNumericText(c.text)) << c.text;
    }
    const char* notNumbers[] = {
        "", ".", "+", "-", "+.", "-.", "1e", "1e+", "1,5", "1+5", "e5", "E5", "d5", "D5",
        "1 2", " 1", "1 ", "1.2.3", "1e5.0", "1e5e5", "0x10", "inf", "nan", "1f", "--1",
        "+-1", "1e--5", "+e5", "1\t",
    };
    for (const char* t : notNumbers) {
        double v = -99.0;
        EXPECT_FALSE(isNumericText(t, &v)) << "'" << t << "'";
        // Refused text must leave the caller's variable as it was.
        EXPECT_EQ(v, -99.0) << t;
    }
}

// The desktop program runs under the user's locale; a comma as its decimal
// separator must change neither reading nor writing.
TEST(NumericText, IgnoresTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    double v = 0.0;
    EXPECT_TRUE(isNumericText("2.5", &v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(isNumericText("2,5"));
    EXPECT_EQ(formatFixed(2.5, 5, 2), " 2.50");
    EXPECT_EQ(formatScientific(2.5, 11, 5), "2.50000E+00");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
