#include "data/value_text.h"

#include "data/utf8_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/number_format.h"

namespace {

constexpr int kFloatTextLength = 50;
constexpr int kSignificantDigits = 15;

bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps the size; blanks after the first `keep` characters (a character
// beyond ASCII is one, whatever its bytes). Returns whether anything but
// blanks was cut.
bool cutAt(std::string& text, std::size_t keep)
{
    if (text.size() <= keep) return false;
    keep = characterPrefix(text, keep);
    const bool cut = text.find_first_not_of(' ', keep) != std::string::npos;
    text.replace(keep, std::string::npos, text.size() - keep, ' ');
    return cut;
}

// 0, or the error for the first character up to the last non-blank one that
// is not printable (109) or a blank (`blankError`).
int firstBadCharacter(std::string_view trimmed, int blankError)
{
    for (std::size_t i = 0; i < trimmed.size();) {
        const auto c = static_cast<unsigned char>(trimmed[i]);
        if (c >= 0x80) {
            // A character beyond ASCII, whole and no control character, as
            // the reader takes them from files.
            const int n = utf8Length(c);
            if (n == 0 || i + n > trimmed.size() || !isPrintableUtf8(trimmed.substr(i, n))) return 109;
            i += static_cast<std::size_t>(n);
            continue;
        }
        if (!isPrintable(trimmed[i])) return 109;
        if (trimmed[i] == ' ') return blankError;
        ++i;
    }
    return 0;
}

// The exponent part of a scientific field ("E-04"); a three-digit exponent,
// which the field writes without its letter, gets the letter back.
std::string exponentPart(const std::string& field, std::size_t& start)
{
    start = field.find('E');
    if (start != std::string::npos) return field.substr(start);
    start = field.find_last_of("+-");
    return "E" + field.substr(start);
}

// Powers of five up to 5^32: a 53-bit mantissa times any of them fits in
// 128 bits.
constexpr int kMaxExactPower = 32;
struct PowersOfFive {
    unsigned __int128 p[kMaxExactPower + 1];
    constexpr PowersOfFive() : p()
    {
        p[0] = 1;
        for (int i = 1; i <= kMaxExactPower; ++i) p[i] = p[i - 1] * 5;
    }
};
constexpr PowersOfFive kPow5;
constexpr std::uint64_t kTen14 = 100000000000000ULL;
constexpr std::uint64_t kTen15 = 1000000000000000ULL;

void putDigits(std::uint64_t q, char* digits)
{
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    for (int i = kSignificantDigits - 2; i >= 0; i -= 2) {
        std::memcpy(digits + i, pairs + 2 * (q % 100), 2);
        q /= 100;
    }
    digits[0] = static_cast<char>('0' + q % 10);
}

// The 15 significant digits of ax > 0 for 1e-18 <= ax < 1e15, where
// ax x 10^p (p = 14 - exp10, 0..32) is an exact 128-bit product m x 5^p
// x 2^(k + p) of the mantissa: its integer part and remainder give the
// rounding exactly, with no decimal conversion at all. False outside.
bool fifteenDigitsExact(double ax, char* digits, int& exp10)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &ax, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) return false;  // a subnormal
    const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int k = biased - 1075;  // ax = m x 2^k
    // log10(ax) lies in [(k + 52) log10 2, (k + 53) log10 2), so the
    // exponent is this or one less (78913 / 2^18 is near enough to log10 2).
    int e10 = (k + 53) * 78913 >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int p = 14 - e10;
        const int shift = -(k + p);
        if (p < 0 || p > kMaxExactPower || shift <= 0 || shift >= 127) return false;
        const unsigned __int128 n = static_cast<unsigned __int128>(m) * kPow5.p[p];
        const unsigned __int128 whole = n >> shift;
        if (whole < kTen14 || whole >= kTen15) {
            e10 += whole < kTen14 ? -1 : 1;
            continue;
        }
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        const bool up = (n & ((half << 1) - 1)) >= half;  // a tie goes away from zero
        std::uint64_t q = static_cast<std::uint64_t>(whole) + (up ? 1 : 0);
        if (q == kTen15) {
            q = kTen14;
            ++e10;
        }
        putDigits(q, digits);
        exp10 = e10;
        return true;
    }
    return false;
}

// The 15 significant digits of ax > 0, rounded half away from zero on its
// exact binary value as the field formats round, and the decimal exponent of
// the first: ax ~ d1.d2...d15 x 10^exp10. False when only a longer look can
// tell the rounding (the exact value may lie on a tie).
bool fifteenDigits(double ax, char* digits, int& exp10)
{
    char buf[48];
    auto readExponent = [&](const char* e, const char* end) {
        std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, exp10);
    };
    // The shortest text that reads back as ax lies within half a unit in the
    // last place of it; with at most 15 digits it is also the nearest
    // 15-digit decimal, since a unit of the 15th digit is at least 4.5 units
    // in the last place of a normal double. Subnormals have fewer bits, so
    // their shortest text says less.
    const char* end = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific).ptr;
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
    const int n = e - buf <= 1 ? 1 : static_cast<int>(e - buf) - 1;  // "d" or "d.ddd"
    if (n <= kSignificantDigits && ax >= std::numeric_limits<double>::min()) {
        digits[0] = buf[0];
        std::memcpy(digits + 1, buf + 2, static_cast<std::size_t>(n - 1));
        std::memset(digits + n, '0', static_cast<std::size_t>(kSignificantDigits - n));
        readExponent(e, end);
        return true;
    }
    // 17 digits, correctly rounded: the exact value is within half a unit of
    // the 17th, so digits 16 and 17 decide the 15th unless they are "50".
    end = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, kSignificantDigits + 1).ptr;
    e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
    readExponent(e, end);
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, kSignificantDigits - 1);
    const int rest = (buf[kSignificantDigits + 1] - '0') * 10 + (buf[kSignificantDigits + 2] - '0');
    if (rest == 50) return false;
    if (rest > 50) {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exp10;
        }
    }
    return true;
}

// Appends "E", the exponent's sign and at least two digits.
char* putExponent(char* out, int exp10)
{
    *out++ = 'E';
    *out++ = exp10 < 0 ? '-' : '+';
    const int a = std::abs(exp10);
    if (a < 10) *out++ = '0';
    return std::to_chars(out, out + 4, a).ptr;
}

// Copies `count` digits less the `zeros` trailing zeros among them.
char* putTrimmed(char* out, const char* digits, int count, int zeros)
{
    const int kept = count - std::min(count, zeros);
    std::memcpy(out, digits, static_cast<std::size_t>(kept));
    return out + kept;
}

// The trailing zeros of the 15 digits (the first is never a zero), eight at a
// time: in a little-endian word the last digit is the highest byte.
int trailingZeros(const char* d)
{
    constexpr std::uint64_t zeroChars = 0x3030303030303030ULL;
    std::uint64_t tail = 0;
    std::memcpy(&tail, d + kSignificantDigits - 8, 8);
    tail ^= zeroChars;
    if (tail != 0) return __builtin_clzll(tail) / 8;
    std::uint64_t head = 0;
    std::memcpy(&head, d, 8);
    return 7 + __builtin_clzll(head ^ zeroChars) / 8;
}

}  // namespace

std::size_t floatText(double value, char* out)
{
    if (!(std::fabs(value) < MISSING_LIMIT)) {
        out[0] = ' ';
        out[1] = MISSING_CHAR;
        return 2;
    }
    if (value == 0.0) {
        std::memcpy(out, "0.0", 3);
        return 3;
    }
    char d[kSignificantDigits];
    int exp10 = 0;
    if (!fifteenDigitsExact(std::fabs(value), d, exp10) && !fifteenDigits(std::fabs(value), d, exp10)) {
        const std::string slow = trimRight(FLOATTOCHAR(value));
        std::memcpy(out, slow.data(), slow.size());
        return slow.size();
    }
    // The shapes of FLOATTOCHAR, by the exponent e of the 0.d1d2... form.
    const int e = exp10 + 1;
    char* p = out;
    if (value < 0.0) *p++ = '-';
    if (e > kSignificantDigits) {
        *p++ = d[0];
        *p++ = '.';
        std::memcpy(p, d + 1, kSignificantDigits - 1);
        p = putExponent(p + kSignificantDigits - 1, exp10);
        return static_cast<std::size_t>(p - out);
    }
    const int zeros = trailingZeros(d);
    if (e >= 0) {
        if (e == 0) *p++ = '0';
        std::memcpy(p, d, static_cast<std::size_t>(e));
        p += e;
        *p++ = '.';
        p = putTrimmed(p, d + e, kSignificantDigits - e, zeros);
    } else if (e >= -(kSignificantDigits - 1) && zeros >= -e) {
        *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(-e));
        p = putTrimmed(p - e, d, kSignificantDigits + e, zeros + e);
    } else {
        *p++ = d[0];
        *p++ = '.';
        p = putTrimmed(p, d + 1, kSignificantDigits - 1, zeros);
        if (p[-1] == '.') *p++ = '0';
        p = putExponent(p, exp10);
        return static_cast<std::size_t>(p - out);
    }
    if (p[-1] == '.') *p++ = '0';
    return static_cast<std::size_t>(p - out);
}

std::string FLOATTOCHAR(double value, int length)
{
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), ' ');
    if (length < kFloatTextLength) return text;
    if (!(std::fabs(value) < MISSING_LIMIT)) {
        text[1] = MISSING_CHAR;
        return text;
    }

    // The exponent form tells how many digits stand before the point and how
    // many of the 15 significant ones are trailing zeros.
    const std::string probe = formatExponent(value, kFloatTextLength, kSignificantDigits);
    const std::size_t sign = probe.find_last_of("+-");
    const int e = sign == std::string::npos ? 0 : std::atoi(probe.c_str() + sign);
    const std::string mantissa = probe.substr(probe.find('.') + 1, kSignificantDigits);
    const std::size_t lastNonZero = mantissa.find_last_not_of('0');
    const int zeros = lastNonZero == std::string::npos ? kSignificantDigits
                                                       : kSignificantDigits - 1 - static_cast<int>(lastNonZero);

    std::string body;
    std::string exponent;
    if (e > kSignificantDigits) {
        // Large numbers keep all 15 digits: no trimming.
        std::string field = trimBoth(formatScientific(value, kFloatTextLength, kSignificantDigits - 1));
        std::size_t start = 0;
        exponent = exponentPart(field, start);
        return fitText(field.substr(0, start) + exponent, text.size());
    }
    if (e >= 0) {
        body = formatFixed(value, kFloatTextLength, kSignificantDigits - e);
    } else if (e >= -(kSignificantDigits - 1) && zeros >= -e) {
        // The leading zeros after the point and the significant digits fit
        // into 15 decimals.
        body = formatFixed(value, kFloatTextLength, kSignificantDigits);
    } else {
        const std::string field = formatScientific(value, kFloatTextLength, kSignificantDigits - 1);
        std::size_t start = 0;
        exponent = exponentPart(field, start);
        body = field.substr(0, start);
    }

    // Trailing zeros go; the point stops the trimming, so it always remains.
    body = trimBoth(body);
    while (!body.empty() && body.back() == '0') body.pop_back();
    if (!body.empty() && body.back() == '.') body += '0';
    return fitText(body + exponent, text.size());
}

bool savableCharacterValue(std::string_view value)
{
    return value.find('"') == std::string_view::npos || value.find('\'') == std::string_view::npos;
}

bool savableName(std::string_view name) { return name.find(',') == std::string_view::npos; }

void CHECKNAME(std::string& name, int focusVar)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    GLOBAL_VAR.WARNING_NUMBER = 0;
    name = leftAdjust(name);
    if (cutAt(name, NAME_LENGTH)) GLOBAL_VAR.WARNING_NUMBER = 103;

    const std::string n = trimRight(std::string_view(name).substr(0, characterPrefix(name, NAME_LENGTH)));
    if (n.empty() || !beginsWithLetter(n)) {
        GLOBAL_VAR.ERROR_NUMBER = 106;
        return;
    }
    if (const int bad = firstBadCharacter(n, 106)) {
        GLOBAL_VAR.ERROR_NUMBER = bad;
        return;
    }
    // The names row of a saved file is split at its commas.
    if (!savableName(n)) {
        GLOBAL_VAR.ERROR_NUMBER = 161;
        return;
    }
    if (n.size() == 8 && n.compare(0, 3, "Var") == 0 && isDigit(n[3]) && isDigit(n[4]) && isDigit(n[5])
        && isDigit(n[6]) && isDigit(n[7])) {
        GLOBAL_VAR.ERROR_NUMBER = 105;
        return;
    }
    const Dataset& d = GLOBAL_VAR.DATA;
    const Name12 candidate(n);
    const int last = d.N_VARS < MAX_VARS_LIMIT ? d.N_VARS : MAX_VARS_LIMIT;
    for (int v = 1; v <= last; ++v) {
        if (v != focusVar && d.VAR_NAME[v] == candidate) {
            GLOBAL_VAR.ERROR_NUMBER = 107;
            return;
        }
    }
}

void CHECKDATA(std::string& value, int focusVar)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    GLOBAL_VAR.WARNING_NUMBER = 0;
    const int fv = focusVar;
    const bool numeric = fv < 1 || fv > MAX_VARS_LIMIT || GLOBAL_VAR.DATA.VAR_TYPE[fv] == 'N';

    if (numeric) {
        value = leftAdjust(value);
        if (cutAt(value, NUMERIC_ENTRY_LENGTH)) GLOBAL_VAR.WARNING_NUMBER = 103;
    } else {
        if (const int status = STRIPQUOTES(value)) {
            GLOBAL_VAR.ERROR_NUMBER = status;
            return;
        }
        if (cutAt(value, CHAR_VALUE_LENGTH)) GLOBAL_VAR.WARNING_NUMBER = 103;
    }

    const std::string t = trimRight(value);
    if (const int bad = firstBadCharacter(t, 108)) {
        GLOBAL_VAR.ERROR_NUMBER = bad;
        return;
    }
    if (!numeric && !savableCharacterValue(t)) {
        GLOBAL_VAR.ERROR_NUMBER = 160;
        return;
    }
    // A lone "." is the missing-value entry, not a number; it is accepted.
    const bool missing = t.empty() || (t.size() == 1 && t[0] == MISSING_CHAR);
    if (numeric && !missing && !isNumericText(t)) GLOBAL_VAR.ERROR_NUMBER = 116;
}

int STRIPQUOTES(std::string& text)
{
    if (text.size() < 2) return 0;
    text = leftAdjust(text);
    const char mark = text[0];
    if (mark == '\'' || mark == '"') {
        text[0] = ' ';
        const std::size_t closing = text.find(mark, 1);
        if (closing != std::string::npos) {
            text[closing] = ' ';
            if (text.find_first_not_of(' ', closing + 1) != std::string::npos) return 110;
        }
    }
    text = leftAdjust(text);
    return 0;
}

void ALLCAPS(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// The field is `outLength` characters wide, as the user sees them: a UTF-8
// character beyond ASCII is one of them, and a text that is too long is cut
// between characters. (For ASCII, characters and bytes are the same.)
std::string CENTERTEXT(std::string_view in, int outLength)
{
    const std::size_t length = static_cast<std::size_t>(outLength > 0 ? outLength : 0);
    const std::string adjusted = leftAdjust(in);
    const std::string kept = trimRight(std::string_view(adjusted).substr(0, characterPrefix(adjusted, length)));
    const std::size_t n = characterCount(kept);
    const std::size_t shift = (length - n + 1) / 2;
    std::string out = std::string(shift, ' ') + kept;
    out.append(length - shift - n, ' ');
    return out;
}
