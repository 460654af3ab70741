#pragma once
// Number formatting and reading, in one place for the whole program: the
// store's display texts, FLOATTOCHAR, the reports and the file reader all
// use these, so a value reads and shows the same everywhere.
//
// The field formats are those of Fortran edit descriptors, which the
// program's report layouts are drawn in:
//   formatFixed       Fw.d   right-adjusted, d digits after the point
//   formatExponent    Ew.d   0.ddddE+xx
//   formatScientific  ESw.d  d.ddddE+xx (one digit before the point)
//   formatInteger     Iw
// Shared promises of the four:
//   * The result is exactly `width` characters (empty when width <= 0).
//   * A value that does not fit gives `width` asterisks, never a cut or a
//     wider text. Infinities and NaNs give asterisks too.
//   * Rounding is to nearest on the exact binary value; an exact tie rounds
//     away from zero (2.5 -> "3.", 0.125 -> "0.13"), as people round by hand.
//   * A value that rounds to zero in the field shows no minus sign
//     (-0.0001 in F6.3 is " 0.000").
//   * The "0" before the point of a value below 1 is dropped only when the
//     field would otherwise overflow (0.5 in F4.3 is ".500").
//   * The exponent is E+xx for |e| <= 99 and +xxx (no letter) for
//     100 <= |e| <= 999, the way Fortran writes three-digit exponents.
//   * No locale is consulted: the point is always '.'.

#include <cstdint>
#include <string>
#include <string_view>

// Fw.d. decimals < 0 counts as 0.
std::string formatFixed(double x, int width, int decimals);
// Ew.d: mantissa 0.d1..dd with decimals >= 1 digits; zero is 0.000E+00.
// decimals < 1 gives asterisks (the form has no significant digit to show).
std::string formatExponent(double x, int width, int decimals);
// ESw.d: mantissa d0.d1..dd; zero is 0.000E+00.  -1234.567 in ES12.5 is
// "-1.23457E+03". decimals < 0 counts as 0 ("1.E+03").
std::string formatScientific(double x, int width, int decimals);
// Iw: right-adjusted decimal integer, asterisks when it does not fit.
std::string formatInteger(long long n, int width);

// True when the field is non-empty and made of asterisks only, i.e. the
// value did not fit.
bool fieldOverflowed(std::string_view field);

// Text helpers for fixed-length fields.
// Same length, leading blanks moved to the right end.
std::string leftAdjust(std::string_view s);
// Without trailing blanks.
std::string trimRight(std::string_view s);
// Without leading and trailing blanks.
std::string trimBoth(std::string_view s);
// Blank-padded or cut to exactly n characters.
std::string fitText(std::string_view s, std::size_t n);

// The numeric-text rule, shared by the store, the file reader, the entry
// checks and the case selection:
//   [sign] digits-with-at-most-one-point [exponent]
// where the digits hold at least one digit, and the exponent is E, e, D or d
// followed by an optionally signed integer of at least one digit. Nothing
// else is allowed, blanks included (callers squeeze or trim first). A text
// whose first character is d, D, e or E is never a number.
// At the edges: "", ".", "+", "-", "+.", "1e", "1e+", "1,5" and "1+5" are not
// numbers; "1.", ".5", "-.5" and "1.e5" are. A lone MISSING_CHAR (".") is
// thus not a number: the store, the reader, the case selection and the entry
// check all take it as the missing-value entry before applying the rule.
// On success stores the value into *value when value is not null; a text
// beyond the range of a double reads as +-HUGE_VAL, below it as 0.
bool isNumericText(std::string_view text, double* value = nullptr);

// The value of a plain number of n characters (1 to 8), digits and at most
// one point and at least one digit, held in a word whose byte k is character
// k (the bytes above n may hold anything); point is the point's place, or n
// when there is none. The nearest double, as isNumericText reads the text: at
// most 8 digits over an exact power of ten.
inline double plainWordValue(std::uint64_t x, int n, int point)
{
    constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const int digits = point < n ? n - 1 : n;
    const int decimals = point < n ? n - 1 - point : 0;
    // The digits without the point, right-aligned in 8 places, then combined
    // pairwise (the SWAR method of simdjson and fast_float); the places
    // before them are 0 or '0', which the first mask makes 0 alike.
    std::uint64_t packed = x;
    if (point < n) {
        const std::uint64_t below = (std::uint64_t{1} << (8 * point)) - 1;  // point <= 7
        packed = (x & below) | ((x >> 8) & ~below);
    }
    packed <<= 8 * (8 - digits);
    packed = ((packed & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    packed = ((packed & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    const std::uint64_t w = ((packed & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
    return static_cast<double>(w) / powersOfTen[decimals];
}
