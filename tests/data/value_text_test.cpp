#include "data/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "state/global_state.h"
#include "data/dataset_store.h"

namespace {

// Also cuts a text longer than n, as resize does.
std::string padded(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

TEST(FloatToChar, ShowsEverySignificantDigitAndNoMore)
{
    struct Case { double x; const char* text; };
    // The rows keep to fifteen significant digits. 1.0e-15 needs fifteen decimals and stays in
    // plain form, while 1.5e-15 would need sixteen and takes an exponent. From 1.0e15 up the
    // exponent form keeps its trailing zeros; for small values they are dropped.
    const Case cases[] = {
        {2.5, "2.5"},
        {100.0, "100.0"},
        {0.0, "0.0"},
        {-0.05, "-0.05"},
        {0.000123, "0.000123"},
        {1.0 / 3.0, "0.333333333333333"},
        {1.0e20, "1.00000000000000E+20"},
        {1.0e-20, "1.0E-20"},
        {-1.0e-20, "-1.0E-20"},
        {0.0001234567890123, "1.234567890123E-04"},
        {-1234.567, "-1234.567"},
        {0.1, "0.1"},
        {123456789.123456789, "123456789.123457"},
        {1.0e14, "100000000000000.0"},
        {1.0e15, "1.00000000000000E+15"},
        {9.9e34, "9.90000000000000E+34"},
        {1.0e-15, "0.000000000000001"},
        {1.5e-15, "1.5E-15"},
        {0.9999999999999999, "1.0"},
        // A three-digit exponent keeps its letter, so a saved value reads back.
        {1.0e-300, "1.0E-300"},
    };
    for (const Case& c : cases) {
        const std::string t = FLOATTOCHAR(c.x);
        EXPECT_EQ(t, padded(c.text, 50)) << c.x;
        double back = 0.0;
        // The test asks only that the text is accepted as a number, since fifteen digits do not
        // always give back the same double.
        EXPECT_TRUE(isNumericText(trimRight(t), &back)) << c.text;
    }
}

TEST(FloatToChar, MissingAndShortTexts)
{
    const std::string missing = padded(" .", 50);
    EXPECT_EQ(FLOATTOCHAR(MISSING_VALUE), missing);
    // The limit lies between 9.9e34, which the table above shows as a number, and this value. It
    // applies to the magnitude, so large negative values count as missing too.
    EXPECT_EQ(FLOATTOCHAR(1.0e35), missing);
    EXPECT_EQ(FLOATTOCHAR(-2.0e40), missing);
    EXPECT_EQ(FLOATTOCHAR(std::numeric_limits<double>::quiet_NaN()), missing);
    // A length of 40 gives blanks even though 2.5 would fit, while a longer length only adds
    // padding.
    EXPECT_EQ(FLOATTOCHAR(2.5, 40), std::string(40, ' '));
    EXPECT_EQ(FLOATTOCHAR(2.5, 60), padded("2.5", 60));
    EXPECT_EQ(FLOATTOCHAR(MISSING_VALUE, 0), "");
}

std::string fastText(double x)
{
    char buf[FLOAT_TEXT_ROOM];
    // floatText fills the buffer and returns the length before the string constructor reads it, so
    // no terminator is needed.
    return std::string(buf, floatText(x, buf));
}

// The writer's routine gives FLOATTOCHAR's text: worked cases first, the
// exact ties among them (rounded away from zero, as FLOATTOCHAR rounds).
TEST(FloatText, WorkedCasesAndExactTies)
{
    struct Case { double x; const char* text; };
    // The tie 1234567890123445 tells the rounding rules apart: away from zero it ends in 345,
    // while rounding to even would give 344.
    const Case cases[] = {
        {2.5, "2.5"}, {100.0, "100.0"}, {0.0, "0.0"}, {-0.0, "0.0"}, {1.0 / 3.0, "0.333333333333333"},
        {1.0e20, "1.00000000000000E+20"}, {1.0e-20, "1.0E-20"}, {0.0001234567890123, "1.234567890123E-04"},
        {MISSING_VALUE, " ."}, {-1.0e35, " ."}, {1.0e-300, "1.0E-300"},
        {0.9999999999999999, "1.0"},
        // Exact binary values halfway between two 15-digit decimals.
        {123456789012344.5, "123456789012345.0"},
        {-123456789012344.5, "-123456789012345.0"},
        {1234567890123445.0, "1.23456789012345E+15"},
        {1234567890123455.0, "1.23456789012346E+15"},
        {0.5, "0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fastText(c.x), c.text) << c.x;
        EXPECT_EQ(trimRight(FLOATTOCHAR(c.x)), c.text) << c.x;
    }
}

// Random values of every kind: any bit pattern (every magnitude, subnormals,
// infinities, NaNs), short decimals as people type them, and doubles next to
// the halfway points between 15-digit decimals, where rounding decides.
TEST(FloatText, AgreesWithFloatToCharOnRandomValues)
{
    std::mt19937_64 random(20261221);
    // Returns false on a mismatch so that the loops stop at the first one instead of reporting
    // thousands.
    auto same = [](double x) {
        // Trims on the right only, because the text of a missing value begins with a blank that
        // must match.
        const std::string slow = trimRight(FLOATTOCHAR(x));
        const std::string fast = fastText(x);
        if (fast == slow) return true;
        char bits[32];
        // Hexadecimal form identifies the exact double, which a short decimal would not.
        std::snprintf(bits, sizeof bits, "%a", x);
        ADD_FAILURE() << bits << ": " << fast << " instead of " << slow;
        return false;
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t b = random();
        double x;
        std::memcpy(&x, &b, sizeof x);
        if (!same(x)) return;
    }
    // Every double of the magnitudes people's data have, 1e-20 to 1e17.
    std::uniform_int_distribution<int> binary(-67, 56);
    for (int i = 0; i < 200000; ++i) {
        // The shift leaves 53 random bits, which a double holds exactly. Scaling by the exponent
        // less 53 then puts the value below 2 to the power drawn.
        const double x = std::ldexp(static_cast<double>(random() >> 11), binary(random) - 53);
        if (!same(x) || !same(-x)) return;
    }
    std::uniform_int_distribution<int> digitCount(1, 15), power(-40, 40);
    for (int i = 0; i < 200000; ++i) {
        const long long m = static_cast<long long>(random() % 1000000000000000ULL);
        const int k = digitCount(random);
        long long cut = m;
        // Cuts a number of up to fifteen digits to at most k: with k = 3, twelve divisions turn
        // 123456789012345 into 123.
        for (int j = k; j < 15; ++j) cut /= 10;
        const double x = (random() & 1 ? -1.0 : 1.0) * static_cast<double>(cut) * std::pow(10.0, power(random));
        if (!same(x)) return;
    }
    for (int i = 0; i < 200000; ++i) {
        char text[40];
        // The literal 5 after the fifteen padded digits is the half. The exponent runs from -280
        // to 280, so the value stays finite and above zero.
        std::snprintf(text, sizeof text, "%015llu5e%d", static_cast<unsigned long long>(random() % 1000000000000000ULL),
                      power(random) * 7);
        const double near = std::strtod(text, nullptr);
        for (double x : {near, std::nextafter(near, 0.0), std::nextafter(near, HUGE_VAL)})
            if (!same(x)) return;
    }
}

class EntryCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        Dataset& d = GLOBAL_VAR.DATA;
        d.N_VARS = 3;
        d.VAR_NAME[1] = "Age";
        d.VAR_NAME[2] = "Weight";
        d.VAR_NAME[3] = "City";
        // Only City is a character column. The tests pick the rules for CHECKDATA by moving the
        // focus to column 1 or 3.
        d.VAR_TYPE[3] = 'C';
        EDITOR_VAR.FOCUS_VAR = 2;
    }
    void TearDown() override { resetGlobalState(); }
};

struct CheckCase {
    const char* typed;
    const char* prepared;  // trailing blanks up to the typed length are implied
    int error;
    int warning;
};

// Runs the check on each typed text, in a field of `width`, and compares the
// prepared text and the two numbers.
template <std::size_t N>
void expectChecks(void (*check)(std::string&, int), const CheckCase (&cases)[N], std::size_t width)
{
    for (const CheckCase& c : cases) {
        std::string text = padded(c.typed, width);
        check(text, EDITOR_VAR.FOCUS_VAR);
        EXPECT_EQ(text, padded(c.prepared, width)) << c.typed;
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, c.error) << c.typed;
        EXPECT_EQ(GLOBAL_VAR.WARNING_NUMBER, c.warning) << c.typed;
    }
}

TEST_F(EntryCheck, Names)
{
    const CheckCase cases[] = {
        {"  Height", "Height", 0, 0},
        {"Weight", "Weight", 0, 0},  // the focus column's own name
        {"Age", "Age", 107, 0},
        {"age", "age", 0, 0},        // names compare case-sensitively
        {"Body weight", "Body weight", 106, 0},
        {"2nd", "2nd", 106, 0},
        {"_x", "_x", 106, 0},
        {"", "", 106, 0},
        {"A\tb", "A\tb", 109, 0},
        {"Ab\x80", "Ab\x80", 109, 0},
        {"Var00012", "Var00012", 105, 0},
        {"Var0012", "Var0012", 0, 0},
        {"Var000123", "Var000123", 0, 0},
        {"var00012", "var00012", 0, 0},
        {"AVeryLongName1", "AVeryLongNam", 0, 103},
        {"Age         x", "Age", 107, 103},
        // The names row of a saved file is split at commas; quotation marks are plain there.
        {"A,b", "A,b", 161, 0},
        {"Dose,", "Dose,", 161, 0},
        {"It's\"", "It's\"", 0, 0},
        // Text beyond ASCII, as the reader takes it from files: a name may begin
        // with any letter, and holds 12 characters whatever their bytes.
        {"R\xc3\xa9gion", "R\xc3\xa9gion", 0, 0},
        {"\xc3\x98rsted", "\xc3\x98rsted", 0, 0},
        {"\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac", 0, 0},
        {"\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac", 0, 0},  // 8 characters in 24 bytes
        {"\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1", "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac", 0, 103},  // 13 cut to 12
        {"Z\xc3\xbcrichZ\xc3\xbcrich", "Z\xc3\xbcrichZ\xc3\xbcrich", 0, 0},
        {"Z\xc3\xbcrichZ\xc3\xbcrich!", "Z\xc3\xbcrichZ\xc3\xbcrich", 0, 103},
        {"AAAAAAAAAAA\xc3\xbc", "AAAAAAAAAAA\xc3\xbc", 0, 0},
        {"\xc3\x98rstedsvej_12", "\xc3\x98rstedsvej_1", 0, 103},
        // Letters beyond the first plane (U+20000, U+20001) are none of the names' letters.
        {"\xf0\xa0\x80\x80\xf0\xa0\x80\x81", "\xf0\xa0\x80\x80\xf0\xa0\x80\x81", 106, 0},
        {"a\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81"
         "\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81",
         "a\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81"
         "\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80\xf0\xa0\x80\x81\xf0\xa0\x80\x80", 0, 103},  // 1 + 12 characters cut to 12: 45 bytes
        {"Ab\xc2\x85", "Ab\xc2\x85", 109, 0},  // U+0085, a control character
    };
    expectChecks(CHECKNAME, cases, 60);
}

TEST_F(EntryCheck, NumericValues)
{
    EDITOR_VAR.FOCUS_VAR = 1;
    // Both strings must outlive the table, which keeps only their pointers. The fifty-five digits
    // are cut to fifty with a warning, not an error.
    const std::string longNumber(55, '1');
    const std::string cutNumber(50, '1');
    // An empty field and a lone point pass here, although isNumericText refuses both. A blank
    // inside the text gives 108 rather than the 116 of other malformed numbers.
    const CheckCase cases[] = {
        {"1e5", "1e5", 0, 0},
        {"  -3.5", "-3.5", 0, 0},
        {"2.5D-3", "2.5D-3", 0, 0},
        {"", "", 0, 0},
        {".", ".", 0, 0},
        {"e5", "e5", 116, 0},
        {"12abc", "12abc", 116, 0},
        {"1,5", "1,5", 116, 0},
        {"-", "-", 116, 0},
        {"1 2", "1 2", 108, 0},
        {"1\x01", "1\x01", 109, 0},
        {longNumber.c_str(), cutNumber.c_str(), 0, 103},
    };
    expectChecks(CHECKDATA, cases, 60);
}

TEST_F(EntryCheck, CharacterValues)
{
    EDITOR_VAR.FOCUS_VAR = 3;
    const CheckCase cases[] = {
        {"'New York'", "New York", 108, 0},
        {"\"abc\"", "abc", 0, 0},
        {"  \"abc\"  ", "abc", 0, 0},
        {"\"abc", "abc", 0, 0},
        {"a,b", "a,b", 0, 0},
        {"e5", "e5", 0, 0},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", 0, 103},
        {"Z\xc3\xbcrich", "Z\xc3\xbcrich", 0, 0},
        {"Gen\xc3\xa8ve", "Gen\xc3\xa8ve", 0, 0},
        // 12 characters, whatever their bytes: 13 ideographs of three bytes lose the last.
        {"\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1", "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1", 0, 0},
        {"\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1", "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac", 0, 103},
        {"\xc3\x98rstedsvej_12", "\xc3\x98rstedsvej_1", 0, 103},
        {"ab\xc3", "ab\xc3", 109, 0},  // a character cut short
        {"\"abc\"x", " abc x", 110, 0},
        // A saved value is quoted with the mark it does not hold: never both.
        {"a'b\"c", "a'b\"c", 160, 0},
        {"x\"y'", "x\"y'", 160, 0},
        {"'a\"b'", "a\"b", 0, 0},
        {"\"it's\"", "it's", 0, 0},
    };
    expectChecks(CHECKDATA, cases, 50);
}

TEST(StripQuotes, RemovesTheMarksOrReportsWhatFollows)
{
    struct Case { const char* in; const char* out; int status; };
    // The length never changes: text moved left is filled up with blanks. When something follows
    // the closing mark, both marks become blanks in place and 110 is returned. A doubled mark is
    // no escape, so the text in the last row ends after it.
    const Case cases[] = {
        {"'", "'", 0},                      // under 2 characters: untouched
        {"ab", "ab", 0},
        {"  'ab'  ", "ab      ", 0},
        {"'ab", "ab ", 0},
        {"\"ab'", "ab' ", 0},              // the closing mark must be the same
        {"'a b'", "a b  ", 0},
        {"\"ab\" x", " ab  x", 110},
        {"'it''s'", " it 's'", 110},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(STRIPQUOTES(t), c.status) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
    }
}

TEST(AllCaps, ChangesOnlyLowerCaseLetters)
{
    // The byte outside ASCII must pass unchanged. Its escape ends at the z, which is not a
    // hexadecimal digit.
    std::string t = "abc Xyz-\xe9z09";
    ALLCAPS(t);
    EXPECT_EQ(t, "ABC XYZ-\xe9Z09");
}

TEST(CenterText, PutsTheOddBlankOnTheLeft)
{
    // Seven spare blanks split into four and three. Blanks around the text are dropped before
    // centring, as the next row shows, but those inside it stay.
    EXPECT_EQ(CENTERTEXT("abc", 10), "    abc   ");
    EXPECT_EQ(CENTERTEXT("  ab", 5), "  ab ");
    EXPECT_EQ(CENTERTEXT("abcd", 6), " abcd ");
    EXPECT_EQ(CENTERTEXT("abcdefgh", 4), "abcd");
    EXPECT_EQ(CENTERTEXT("", 3), "   ");
    EXPECT_EQ(CENTERTEXT("a b", 6), "  a b ");
    EXPECT_EQ(CENTERTEXT("abc", 0), "");
}

TEST(CenterText, CountsAUtf8CharacterAsOneAndNeverCutsOne)
{
    // "Zürich" is 6 characters in 7 bytes: 3 blanks on the left, 3 on the right of 12.
    EXPECT_EQ(CENTERTEXT("Z\xc3\xbcrich", 12), "   Z\xc3\xbcrich   ");
    // Two characters of 3 bytes each in 5 columns: 2 blanks left, 1 right.
    EXPECT_EQ(CENTERTEXT("\xe6\x9d\xb1\xe4\xba\xac", 5), "  \xe6\x9d\xb1\xe4\xba\xac ");
    // Cut to 3 characters, whole ones.
    EXPECT_EQ(CENTERTEXT("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3), "\xc3\xa9\xc3\xa9\xc3\xa9");
}

}  // namespace
