#pragma once
// The few UTF-8 steps interface text needs: walking code points, counting them, dropping the
// last one, and keeping a letter together with the accents that follow it (Vietnamese text
// may carry them as separate combining marks).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// Bytes in the sequence starting with lead byte c (1 for a stray continuation byte).
inline int SequenceLength(unsigned char c) {
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Decodes the code point at s[i] and advances i; malformed bytes read as U+FFFD.
inline char32_t Next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = SequenceLength(c);
    if (n == 1 || i + n > s.size()) {
        ++i;
        return c < 0x80 ? c : U'\uFFFD';
    }
    char32_t cp = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n;
    return cp;
}

inline size_t CodepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        Next(s, i);
        ++n;
    }
    return n;
}

// The byte length of the first `count` code points.
inline size_t PrefixBytes(std::string_view s, size_t count) {
    size_t i = 0;
    for (size_t k = 0; k < count && i < s.size(); ++k)
        Next(s, i);
    return i;
}

// Removes the last code point (a whole multi-byte sequence).
inline void PopBack(std::string& s) {
    if (s.empty())
        return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && s.size() - i < 4)
        --i;
    s.erase(i);
}

inline bool IsCombiningMark(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F);
}

}  // namespace engine::ui::utf8
