/*
 * Escapes text for the log. Printable and Quoted both run Escape, which copies sequences that
 * Utf8Length accepts and writes other bytes as they are or as an escape.
 */
#include "engine/resource/log_text.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t i) {
    // Needs i below text.size(). The unsigned cast matters where char is signed, since bytes from
    // 0x80 up would compare as negative.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    size_t length = 0;
    unsigned min = 0;
    unsigned cp = 0;
    // C0 and C1 could only begin overlong forms, and F5 and up lie past U+10FFFF, so none of them
    // is accepted as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, min = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, min = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. E0 80 AF ends at
        // 0x2F, below the minimum 0x800, and is refused as overlong.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

std::string Escape(std::string_view text, bool quoting) {
    std::string out;
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (size_t n = Utf8Length(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                // Moves on by one byte only, so a valid character right after a bad byte is still
                // kept.
                out += fmt::format("\\x{:02X}", c);
                ++i;
            }
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '"':
            case '\\':
                // Without quoting, a backslash stays single, so a written \n and a real newline
                // look alike in Printable; Quoted tells them apart.
                if (quoting)
                    out += '\\';
                out += static_cast<char>(c);
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\x{:02X}", c);
                else
                    out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Escape(text, false); }

std::string Quoted(std::string_view text) { return "\"" + Escape(text, true) + "\""; }

}  // namespace engine
