#pragma once
// Fixed-length, blank-padded texts: file names of 129 bytes (FixedText), and
// names and character values of 12 characters (Name12) whatever their bytes.

#include <array>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class FixedText {
public:
    FixedText() { chars_.fill(' '); }
    FixedText(std::string_view s) { assign(s); }   // NOLINT: implicit by design
    FixedText(const char* s) { assign(s ? std::string_view(s) : std::string_view()); } // NOLINT

    // Pads with blanks or cuts at N characters.
    void assign(std::string_view s) {
        chars_.fill(' ');
        std::memcpy(chars_.data(), s.data(), s.size() < N ? s.size() : N);
    }
    FixedText& operator=(std::string_view s) { assign(s); return *this; }
    FixedText& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }

    static constexpr std::size_t size() { return N; }
    char* data() { return chars_.data(); }
    const char* data() const { return chars_.data(); }
    char& operator[](std::size_t i) { return chars_[i]; }
    char operator[](std::size_t i) const { return chars_[i]; }

    // All N characters, blanks included.
    std::string_view view() const { return std::string_view(chars_.data(), N); }
    std::string str() const { return std::string(chars_.data(), N); }
    // Without trailing blanks: what the files and dialogs show.
    std::string trimmed() const {
        std::size_t n = N;
        while (n > 0 && chars_[n - 1] == ' ') --n;
        return std::string(chars_.data(), n);
    }
    std::size_t trimmedLength() const { return trimmed().size(); }
    bool isBlank() const {
        for (char c : chars_) if (c != ' ') return false;
        return true;
    }
    void blank() { chars_.fill(' '); }
    // Moves the text to the left end, dropping its leading blanks.
    void leftAdjust() {
        std::size_t i = 0;
        while (i < N && chars_[i] == ' ') ++i;
        if (i == 0) return;
        std::memmove(chars_.data(), chars_.data() + i, N - i);
        std::memset(chars_.data() + N - i, ' ', i);
    }

    // Fixed-length comparison: both sides are N characters, so trailing
    // blanks never decide.
    friend bool operator==(const FixedText& a, const FixedText& b) { return a.chars_ == b.chars_; }
    friend bool operator!=(const FixedText& a, const FixedText& b) { return !(a == b); }
    friend bool operator<(const FixedText& a, const FixedText& b) { return a.chars_ < b.chars_; }
    friend bool operator==(const FixedText& a, std::string_view b) { return a == FixedText(b); }
    friend bool operator!=(const FixedText& a, std::string_view b) { return !(a == FixedText(b)); }
    // A literal would otherwise match both the string_view and the FixedText forms.
    friend bool operator==(const FixedText& a, const char* b) { return a == FixedText(b); }
    friend bool operator!=(const FixedText& a, const char* b) { return !(a == FixedText(b)); }

private:
    std::array<char, N> chars_;
};

using Text129 = FixedText<129>;

// The bytes of the first `characters` characters of text (all of it when it
// has fewer), and in `counted` how many it has there. A character is a byte
// below 0x80 or above 0xBF with the continuation bytes (0x80..0xBF) after
// it, at most four bytes in all, so that any bytes, valid UTF-8 or not, count.
inline std::size_t characterPrefix(std::string_view text, std::size_t characters, std::size_t* counted = nullptr)
{
    std::size_t n = 0, chars = 0;
    while (n < text.size() && chars < characters) {
        const std::size_t start = n++;
        while (n < text.size() && n - start < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
        ++chars;
    }
    if (counted) *counted = chars;
    return n;
}

// The first `characters` characters of text, blank-padded to that many
// characters (a character beyond ASCII is one, whatever its bytes).
inline std::string padToCharacters(std::string_view text, std::size_t characters)
{
    std::size_t chars = 0;
    std::string out(text.substr(0, characterPrefix(text, characters, &chars)));
    out.append(characters - chars, ' ');
    return out;
}

// How many characters text holds (characterPrefix's count).
inline std::size_t characterCount(std::string_view text)
{
    std::size_t chars = 0;
    characterPrefix(text, text.size(), &chars);
    return chars;
}

// A name or character value: at most 12 characters of UTF-8 (so at most 48
// bytes), blank-padded to 12 characters. An ASCII text is the 12 bytes it
// always was; a longer cut never splits a character (characterPrefix).
class Name12 {
public:
    static constexpr std::size_t LENGTH = 12;    // characters
    static constexpr std::size_t ROOM = 4 * LENGTH;  // bytes

    Name12() { blank(); }
    Name12(std::string_view s) { assign(s); }   // NOLINT: implicit by design
    Name12(const char* s) { assign(s ? std::string_view(s) : std::string_view()); } // NOLINT

    // Pads with blanks or cuts at 12 characters.
    void assign(std::string_view s)
    {
        std::size_t chars = 0;
        const std::size_t n = characterPrefix(s, LENGTH, &chars);
        if (n != 0) std::memcpy(bytes_.data(), s.data(), n);
        std::memset(bytes_.data() + n, ' ', ROOM - n);
        size_ = static_cast<unsigned char>(n + (LENGTH - chars));
    }
    Name12& operator=(std::string_view s) { assign(s); return *this; }
    Name12& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }

    // Characters, not bytes: the width the text takes.
    static constexpr std::size_t size() { return LENGTH; }
    // The padded text's bytes (view().size() of them): 12 for ASCII.
    const char* data() const { return bytes_.data(); }
    char operator[](std::size_t i) const { return bytes_[i]; }

    // The text padded to 12 characters.
    std::string_view view() const { return std::string_view(bytes_.data(), size_); }
    std::string str() const { return std::string(view()); }
    // Without trailing blanks: what the files and dialogs show.
    std::string trimmed() const
    {
        std::size_t n = size_;
        while (n > 0 && bytes_[n - 1] == ' ') --n;
        return std::string(bytes_.data(), n);
    }
    std::size_t trimmedLength() const { return trimmed().size(); }
    bool isBlank() const { return view().find_first_not_of(' ') == std::string_view::npos; }
    void blank()
    {
        bytes_.fill(' ');
        size_ = LENGTH;
    }
    // Moves the text to the left end, dropping its leading blanks.
    void leftAdjust()
    {
        const std::string_view v = view();
        const std::size_t i = v.find_first_not_of(' ');
        if (i != 0 && i != std::string_view::npos) assign(std::string(v.substr(i)));
    }
    // By unsigned byte codes, a text before any longer one it begins.
    int compare(const Name12& b) const
    {
        const std::size_t n = size_ < b.size_ ? size_ : b.size_;
        const int order = std::memcmp(bytes_.data(), b.bytes_.data(), n);
        if (order != 0) return order;
        return size_ == b.size_ ? 0 : (size_ < b.size_ ? -1 : 1);
    }

    // Both sides padded to 12 characters, so trailing blanks never decide.
    friend bool operator==(const Name12& a, const Name12& b) { return a.view() == b.view(); }
    friend bool operator!=(const Name12& a, const Name12& b) { return !(a == b); }
    friend bool operator<(const Name12& a, const Name12& b) { return a.compare(b) < 0; }
    friend bool operator==(const Name12& a, std::string_view b) { return a == Name12(b); }
    friend bool operator!=(const Name12& a, std::string_view b) { return !(a == Name12(b)); }
    // A literal would otherwise match both the string_view and the Name12 forms.
    friend bool operator==(const Name12& a, const char* b) { return a == Name12(b); }
    friend bool operator!=(const Name12& a, const char* b) { return !(a == Name12(b)); }

private:
    std::array<char, ROOM> bytes_;
    unsigned char size_ = LENGTH;
};
