#include "data/value_text.h"

#include <cmath>
#include <cstdlib>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "data/number_format.h"

namespace {

constexpr int kFloatTextLength = 50;
constexpr int kSignificantDigits = 15;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps the size; blanks from `keep` on. Returns whether anything but blanks
// was cut.
bool cutAt(std::string& text, std::size_t keep)
{
    if (text.size() <= keep) return false;
    const bool cut = text.find_first_not_of(' ', keep) != std::string::npos;
    text.replace(keep, std::string::npos, text.size() - keep, ' ');
    return cut;
}

// 0, or the error for the first character up to the last non-blank one that
// is not printable (109) or a blank (`blankError`).
int firstBadCharacter(std::string_view trimmed, int blankError)
{
    for (char c : trimmed) {
        if (!isPrintable(c)) return 109;
        if (c == ' ') return blankError;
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

}  // namespace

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

void CHECKNAME(std::string& name)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    GLOBAL_VAR.WARNING_NUMBER = 0;
    name = leftAdjust(name);
    if (cutAt(name, NAME_LENGTH)) GLOBAL_VAR.WARNING_NUMBER = 103;

    const std::string n = trimRight(std::string_view(name).substr(0, NAME_LENGTH));
    if (n.empty() || !isLetter(n[0])) {
        GLOBAL_VAR.ERROR_NUMBER = 106;
        return;
    }
    if (const int bad = firstBadCharacter(n, 106)) {
        GLOBAL_VAR.ERROR_NUMBER = bad;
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
        if (v != EDITOR_VAR.FOCUS_VAR && d.VAR_NAME[v] == candidate) {
            GLOBAL_VAR.ERROR_NUMBER = 107;
            return;
        }
    }
}

void CHECKDATA(std::string& value)
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    GLOBAL_VAR.WARNING_NUMBER = 0;
    const int fv = EDITOR_VAR.FOCUS_VAR;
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

std::string CENTERTEXT(std::string_view in, int outLength)
{
    const std::size_t length = static_cast<std::size_t>(outLength > 0 ? outLength : 0);
    const std::string adjusted = fitText(leftAdjust(in), length);
    const std::size_t n = trimRight(adjusted).size();
    const std::size_t shift = (length - n + 1) / 2;
    std::string out = std::string(shift, ' ') + adjusted.substr(0, n);
    out.resize(length, ' ');
    return out;
}
