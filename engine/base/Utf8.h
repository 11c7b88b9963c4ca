#pragma once
// UTF-8 by code point, for the text measurer and the Java string bridge. A
// malformed sequence (a byte that starts none, a sequence cut short, an
// overlong form, an encoded surrogate or a value above U+10FFFF) decodes as
// U+FFFD and consumes one byte, so the bytes after it are read again.

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Utf8 {
public:
    Utf8() = delete;

    static constexpr uint32_t kReplacement = 0xFFFD;

    // Appends the one to four bytes of `codePoint`.
    static void append(std::string& out, uint32_t codePoint);
    // The code point starting at `pos` (which must be inside `text`); `pos`
    // moves past the bytes it took.
    static uint32_t decodeAt(const std::string& text, size_t& pos);
};

}  // namespace eng
