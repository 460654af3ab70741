#pragma once
// UTF-8 text, as data files from other programs bring it in: the reader
// checks it, the store keeps it, and what shows it counts its characters.

#include <cstddef>
#include <string_view>

// The length of the UTF-8 sequence that `lead` begins (2 to 4), or 0 when it
// begins none; and whether `second` may follow that lead (no overlong form,
// no surrogate, nothing above U+10FFFF).
inline int utf8Length(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
inline bool utf8Second(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
    }
}

// The code point of the UTF-8 character at the start of text (valid UTF-8
// assumed), or 0xFFFD when the text is cut short; `length` its bytes.
char32_t utf8CodePoint(std::string_view text, int& length);

// Whether a code point is a letter: the ASCII letters and those of the
// alphabets and scripts in which clinical data are commonly kept (Latin,
// Greek, Cyrillic, Armenian, Hebrew, Arabic, the Indic scripts, Thai,
// Georgian, Hangul, kana and the CJK ideographs).
bool isLetterCode(char32_t c);

// Whether the text begins with a letter (isLetterCode), ASCII or UTF-8.
bool beginsWithLetter(std::string_view text);

// The bytes of the well-formed UTF-8 character at text[i] (1 for ASCII), 0
// when none begins there (a stray, cut short or ill-formed sequence).
std::size_t utf8CharacterAt(std::string_view text, std::size_t i);

// Whether the text is valid UTF-8 through and through, without control
// characters (codes below 32, 127, and U+0080 to U+009F).
bool isPrintableUtf8(std::string_view text);

// The longest beginning of a UTF-8 text that fits `bytes` and cuts no
// character in two.
std::size_t utf8Prefix(std::string_view text, std::size_t bytes);
