#pragma once
// Fixed-length, blank-padded text of N characters, as names (12), values (12)
// and file names (129) are kept in the program's records and files.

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

using Name12 = FixedText<12>;
using Text129 = FixedText<129>;
