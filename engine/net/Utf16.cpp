/*
 * Converts between UTF-8 and UTF-16 one code point at a time, joining or splitting surrogate pairs
 * here and leaving the byte side to Utf8.
 */
#include "net/Utf16.h"

#include "base/Utf8.h"

namespace eng {
namespace {

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Twenty bits remain, ten for each half: U+1F600 leaves 0xF600, which gives 0xD83D and
        // 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string Utf16::toUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char16_t u = text[i];
        if (isHigh(u) && i + 1 < length && isLow(text[i + 1])) {
            char32_t c =
                0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            Utf8::append(out, c);
            // The low half is already used up; an unpaired half takes the next branch and becomes
            // one replacement character.
            ++i;
        } else if (isHigh(u) || isLow(u)) {
            Utf8::append(out, Utf8::kReplacement);
        } else {
            Utf8::append(out, u);
        }
    }
    return out;
}

std::u16string Utf16::fromUtf8(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // decodeAt must move `i` forward, since the loop has no step of its own.
        appendUtf16(out, Utf8::decodeAt(text, i));
    }
    return out;
}

}  // namespace eng
