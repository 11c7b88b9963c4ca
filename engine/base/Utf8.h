#pragma once
// UTF-8 by code point, for the text measurer, the Java string bridge and
// the texts the game writes for others to read (settings, backend bodies). A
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

    // Whether every byte of `text` belongs to a well-formed sequence.
    static bool isWellFormed(const std::string& text);
    // `text` with every malformed byte replaced by U+FFFD, as decodeAt reads
    // it; a well-formed text comes back unchanged.
    static std::string wellFormed(const std::string& text);
};

}  // namespace eng
