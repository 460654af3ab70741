/*
 * Decodes, classifies, cuts and checks UTF-8 held in byte strings, with no state kept between
 * calls. Decoding and cutting take well-formed text for granted: a bad continuation byte yields a
 * wrong code point, not an error. The strict check is utf8CharacterAt, which isPrintableUtf8 uses
 * to step through a text one character at a time.
 */
#include "data/utf8_text.h"

char32_t utf8CodePoint(std::string_view text, int& length)
{
    length = text.empty() ? 0 : 1;
    if (text.empty()) return 0xFFFD;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead;
    const int n = utf8Length(lead);
    if (n == 0 || static_cast<int>(text.size()) < n) return 0xFFFD;
    // The shift leaves the lead's payload bits: 0x1F for n = 2, 0x0F for 3, 0x07 for 4. Bytes C3
    // A9 give 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t c = lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[static_cast<std::size_t>(k)]) & 0x3F);
    length = n;
    return c;
}

bool isLetterCode(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Ranges of letters, first and last; signs, digits and marks between
    // them are few enough in these blocks to be let through with them.
    static const char32_t ranges[][2] = {
        {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
        {0x00F8, 0x02AF}, {0x0370, 0x0373}, {0x0376, 0x0377}, {0x037B, 0x037D}, {0x0386, 0x0386},
        {0x0388, 0x03FF}, {0x0400, 0x0481}, {0x048A, 0x052F}, {0x0531, 0x0556}, {0x0561, 0x0587},
        {0x05D0, 0x05EA}, {0x0620, 0x064A}, {0x0671, 0x06D3}, {0x0904, 0x0939}, {0x0980, 0x0DFF},
        {0x0E01, 0x0E30}, {0x10A0, 0x10FF}, {0x1E00, 0x1FFF}, {0x3041, 0x3096}, {0x30A1, 0x30FA},
        {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}};
    for (const auto& r : ranges)
        if (c >= r[0] && c <= r[1]) return c != 0x00D7 && c != 0x00F7;
    return false;
}

bool beginsWithLetter(std::string_view text)
{
    int length = 0;
    // A sequence cut short decodes to 0xFFFD, which lies in no letter range, so it counts as no
    // letter.
    return !text.empty() && isLetterCode(utf8CodePoint(text, length));
}

std::size_t utf8Prefix(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes) return text.size();
    // text[n] is the first byte left out, and exists because the text is longer than the limit.
    // For 61 C3 A9 and a limit of 2 it is A9, so n drops to 1.
    std::size_t n = bytes;
    // Back to the start of the character that the cut would split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

std::size_t utf8CharacterAt(std::string_view text, std::size_t i)
{
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return 1;
    const std::size_t n = static_cast<std::size_t>(utf8Length(b));
    // The size test must come before text[i + 1] is read. Only the second byte has limits that
    // depend on the lead.
    if (n == 0 || i + n > text.size() || !utf8Second(b, static_cast<unsigned char>(text[i + 1]))) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

bool isPrintableUtf8(std::string_view t)
{
    for (std::size_t i = 0; i < t.size();) {
        const unsigned char b = static_cast<unsigned char>(t[i]);
        const std::size_t n = utf8CharacterAt(t, i);
        if (n == 0) return false;
        if (n == 1 && (b < 32 || b == 127)) return false;
        // U+0080 to U+009F are control characters, as codes below 32 are.
        if (b == 0xC2 && static_cast<unsigned char>(t[i + 1]) < 0xA0) return false;
        i += n;
    }
    return true;
}
