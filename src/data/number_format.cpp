#include "data/number_format.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Digits printed beyond the last one a field shows. A double that is not
// exactly a rounding tie differs from it by at least one unit in its last
// place, which shows within 17 or 18 further digits; 25 therefore decide
// every rounding exactly, with no double rounding.
constexpr int kGuardDigits = 25;

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

std::string rightAdjust(const std::string& body, int width)
{
    if (static_cast<int>(body.size()) > width) return stars(width);
    return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit
// after them. Returns true when the carry ran out of the front (999 -> 1000);
// the text is then one digit longer.
bool roundDigits(std::string& digits, std::size_t keep)
{
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep, '0');
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    digits.insert(digits.begin(), '1');
    return true;
}

bool allZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

// The exact decimal expansion of ax >= 0 with `fraction` digits after the
// point ("123.4560..."); to_chars prints the binary value exactly and ignores
// the locale.
std::string fixedChars(double ax, int fraction)
{
    std::vector<char> buf(static_cast<std::size_t>(fraction) + 320);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, fraction);
    return std::string(buf.data(), r.ptr);
}

// The first `count` (>= 1) significant digits of ax > 0, rounded, with the
// decimal exponent of the first one: ax ~ d1.d2d3... x 10^exp10.
void significantDigits(double ax, int count, std::string& digits, int& exp10)
{
    std::vector<char> buf(static_cast<std::size_t>(count) + kGuardDigits + 16);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::scientific,
                           count - 1 + kGuardDigits);
    std::string s(buf.data(), r.ptr);  // d.ddd...e+XX
    const std::size_t e = s.find('e');
    digits = s.substr(0, 1) + s.substr(2, e - 2);
    exp10 = std::atoi(s.c_str() + e + 1);
    if (roundDigits(digits, static_cast<std::size_t>(count))) {
        digits.resize(static_cast<std::size_t>(count));
        ++exp10;
    }
}

// E+xx, or +xxx without the letter for three-digit exponents; empty when
// even that does not hold it.
std::string exponentText(int e)
{
    const char sign = e < 0 ? '-' : '+';
    const int a = std::abs(e);
    if (a > 999) return {};
    std::string digits = std::to_string(a);
    if (a <= 99) return std::string("E") + sign + std::string(2 - digits.size(), '0') + digits;
    return std::string(1, sign) + digits;
}

// Sign, then the body; the "0" before the point goes only when that makes
// the text fit.
std::string placeWithOptionalZero(bool negative, const std::string& body, int width)
{
    std::string text = (negative ? "-" : "") + body;
    if (static_cast<int>(text.size()) > width && body.size() > 2 && body[0] == '0' && body[1] == '.')
        text = (negative ? "-" : "") + body.substr(1);
    return rightAdjust(text, width);
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// ax x 10^decimals rounded half away from zero, decided on the exact binary
// value, when that is cheap to know: 10^decimals is exact, the product lies
// below 2^50 and fma gives its rounding error exactly. The exact product is
// then p + err with |err| <= ulp(p) / 2 <= 1/8, so its fraction is
// (p - floor p) + err, and the sign of one rounded sum decides a half.
// False where another way must decide.
bool roundedScaled(double ax, int decimals, std::uint64_t& m)
{
    if (decimals > 22) return false;
    const double scale = kExactPowersOfTen[decimals];
    const double p = ax * scale;
    if (!(p < 0x1p50)) return false;
    if (p < 0.25) {  // whatever err is, the value is below a half
        m = 0;
        return true;
    }
    // Below 2^-968 the error of the product might not be a double.
    if (ax < 0x1p-900) return false;
    const double err = std::fma(ax, scale, -p);
    const double n = std::floor(p);
    const double f = p - n;  // exact: p < 2^50 keeps its fraction's bits
    m = static_cast<std::uint64_t>(n);
    if (f >= 0.25 && (f - 0.5) + err >= 0.0) ++m;  // f - 0.5 is exact there
    return true;
}

// The text of formatFixed from the rounded value m = |x| x 10^decimals.
std::string fixedFromScaled(bool negative, std::uint64_t m, int width, int decimals)
{
    char digits[24];  // last digit first
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    const bool noInteger = n <= decimals;
    const int length = (negative ? 1 : 0) + (noInteger ? 1 : n - decimals) + 1 + decimals;
    // The "0" before the point goes only when that makes the text fit.
    const bool dropZero = length > width && noInteger && decimals > 0;
    const int shown = length - (dropZero ? 1 : 0);
    if (shown > width) return stars(width);
    std::string out(static_cast<std::size_t>(width), ' ');
    char* t = out.data() + (width - shown);
    if (negative) *t++ = '-';
    if (noInteger) {
        if (!dropZero) *t++ = '0';
    } else {
        for (int i = n - 1; i >= decimals; --i) *t++ = digits[i];
    }
    *t++ = '.';
    for (int i = decimals - 1; i >= 0; --i) *t++ = i < n ? digits[i] : '0';
    return out;
}

}  // namespace

std::string formatFixed(double x, int width, int decimals)
{
    if (width <= 0) return {};
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(x)) return stars(width);

    std::uint64_t m = 0;
    if (roundedScaled(std::fabs(x), decimals, m))
        return fixedFromScaled(std::signbit(x) && m != 0, m, width, decimals);

    const std::string s = fixedChars(std::fabs(x), decimals + kGuardDigits);
    const std::size_t point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1);
    std::size_t intLen = point;
    if (roundDigits(digits, intLen + static_cast<std::size_t>(decimals))) ++intLen;

    std::string intPart = digits.substr(0, intLen);
    const std::size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const std::string body = intPart + "." + digits.substr(intLen);
    const bool negative = std::signbit(x) && !allZero(digits);
    if (decimals == 0) return rightAdjust((negative ? "-" : "") + body, width);
    return placeWithOptionalZero(negative, body, width);
}

std::string formatExponent(double x, int width, int decimals)
{
    if (width <= 0) return {};
    if (decimals < 1 || !std::isfinite(x)) return stars(width);

    std::string digits(static_cast<std::size_t>(decimals), '0');
    int e = 0;
    if (x != 0.0) {
        significantDigits(std::fabs(x), decimals, digits, e);
        ++e;  // 0.d1d2... carries one more power of ten than d1.d2...
    }
    const std::string exponent = exponentText(e);
    if (exponent.empty()) return stars(width);
    return placeWithOptionalZero(x < 0.0, "0." + digits + exponent, width);
}

std::string formatScientific(double x, int width, int decimals)
{
    if (width <= 0) return {};
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(x)) return stars(width);

    std::string digits(static_cast<std::size_t>(decimals) + 1, '0');
    int e = 0;
    if (x != 0.0) significantDigits(std::fabs(x), decimals + 1, digits, e);
    const std::string exponent = exponentText(e);
    if (exponent.empty()) return stars(width);
    const std::string body = digits.substr(0, 1) + "." + digits.substr(1) + exponent;
    return rightAdjust((x < 0.0 ? "-" : "") + body, width);
}

std::string formatInteger(long long n, int width)
{
    if (width <= 0) return {};
    return rightAdjust(std::to_string(n), width);
}

bool fieldOverflowed(std::string_view field)
{
    return !field.empty() && field.find_first_not_of('*') == std::string_view::npos;
}

std::string leftAdjust(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string(s.size(), ' ');
    return std::string(s.substr(first)) + std::string(first, ' ');
}

std::string trimRight(std::string_view s)
{
    const std::size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string trimBoth(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return trimRight(s.substr(first));
}

std::string fitText(std::string_view s, std::size_t n)
{
    std::string out(s.substr(0, n));
    out.resize(n, ' ');
    return out;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// For a text beyond the range of a double: whether its magnitude is above
// (true) or below the range. The order of magnitude of the first significant
// digit plus the exponent decides; the two limits (1e308, 1e-324) lie far
// apart on either side of 0.
bool beyondLargest(std::string_view mantissa, std::string_view exponent)
{
    long order = 0;
    bool seenPoint = false, seenSignificant = false;
    for (char c : mantissa) {
        if (c == '.') { seenPoint = true; continue; }
        if (!seenSignificant && c == '0') { if (seenPoint) --order; continue; }
        seenSignificant = true;
        if (!seenPoint) ++order;
    }
    long e = 0;
    bool negative = false;
    for (char c : exponent) {
        if (c == '-') negative = true;
        else if (isDigit(c) && e < 100000) e = e * 10 + (c - '0');
    }
    return order + (negative ? -e : e) > 0;
}

// Clinger's fast path (W. D. Clinger, How to read floating point numbers
// accurately, PLDI 1990): when the digits, read as an integer w, fit in the
// 53 bits of a double and the power of ten p is within 0..22 in magnitude,
// both w and 10^|p| are exact doubles and one IEEE multiplication or division
// gives the correctly rounded value, the same double from_chars gives.
// False when the path does not apply.
bool readExactly(std::uint64_t w, int digits, long p, double& out)
{
    // Up to 19 digits w has not wrapped around.
    if (digits > 19 || w > (std::uint64_t{1} << 53) || p < -22 || p > 22) return false;
    const double x = static_cast<double>(w);
    out = p < 0 ? x / kExactPowersOfTen[-p] : x * kExactPowersOfTen[p];
    return true;
}

bool readNumericText(std::string_view text, double* value);

// The short plain number, 4 to 8 characters of digits with at most one
// point and no exponent ("123.456", "12.5", "1000"), judged and read 8 bytes
// at a time. Returns false when the text is not of this form, and the
// general reading decides; otherwise sets value (when not null) to the
// nearest double, w / 10^decimals with at most 8 digits being exact.
bool readShortPlain(std::string_view text, double* value)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::size_t n = text.size();
    if (n < 4 || n > 8) return false;
    // Two overlapping 4-byte words give the n bytes exactly: where they
    // overlap both hold the same characters. Byte k is character k.
    std::uint32_t first, last;
    std::memcpy(&first, text.data(), 4);
    std::memcpy(&last, text.data() + n - 4, 4);
    const std::uint64_t x = first | (static_cast<std::uint64_t>(last) << (8 * (n - 4)));
    if (x & highs) return false;  // the byte sums below need bytes below 0x80
    const std::uint64_t inText = n == 8 ? highs : highs & ((std::uint64_t{1} << (8 * n)) - 1);
    // For bytes below 0x80 none of these sums carries into the next byte.
    const std::uint64_t isDigit = (x + ones * (0x80 - '0')) & ~(x + ones * (0x80 - '9' - 1)) & highs;
    const std::uint64_t isPoint = ~((x ^ (ones * '.')) + ones * 0x7F) & inText;
    if ((isDigit | isPoint) != inText) return false;
    if (isPoint & (isPoint - 1)) return false;  // two points: the general reading says no
    if (value) *value = plainWordValue(x, static_cast<int>(n), isPoint ? __builtin_ctzll(isPoint) / 8 : static_cast<int>(n));
    return true;
}


}  // namespace

bool isNumericText(std::string_view text, double* value)
{
    if (!text.empty()) {
        const bool negative = text[0] == '-';
        const std::size_t sign = negative || text[0] == '+' ? 1 : 0;
        if (readShortPlain(text.substr(sign), value)) {
            if (value && negative) *value = -*value;
            return true;
        }
    }
    return readNumericText(text, value);
}

namespace {

// The rule for every text (see isNumericText).
[[gnu::noinline]] bool readNumericText(std::string_view text, double* value)
{
    if (text.empty() || isExponentLetter(text[0])) return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') ++i;

    // The digits are read as an integer on the way (for the fast path below).
    const std::size_t mantissaStart = i;
    int digits = 0, points = 0, decimals = 0;
    std::uint64_t w = 0;
    for (; i < text.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (d <= 9) {
            ++digits;
            w = w * 10 + d;
            decimals += points;
        } else if (text[i] == '.') {
            if (++points > 1) return false;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    const std::size_t mantissaEnd = i;

    long exponent = 0;
    if (i < text.size()) {
        if (!isExponentLetter(text[i])) return false;
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t expDigitsStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        if (i == expDigitsStart || i != text.size()) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (!value) return true;

    double quick = 0.0;
    if (readExactly(w, digits, exponent - decimals, quick)) {
        *value = negative ? -quick : quick;
        return true;
    }

    // from_chars wants no '+' and no D, and ignores the locale, unlike strtod.
    std::string s(text.substr(mantissaStart));
    const std::size_t letter = mantissaEnd - mantissaStart;
    if (letter < s.size()) s[letter] = 'e';
    double v = 0.0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        const std::string_view m(s.data(), letter);
        const std::string_view e = letter < s.size() ? std::string_view(s).substr(letter + 1) : std::string_view();
        v = beyondLargest(m, e) ? HUGE_VAL : 0.0;
    }
    *value = negative ? -v : v;
    return true;
}

}  // namespace
