/*
 * Checks UTF-8 encoding, decoding and repair against tables of code points and their bytes. The
 * first test sends valid code points through append and back through decodeAt; the second feeds
 * broken bytes to decodeAt and compares the outcome with wellFormed and isWellFormed, so that
 * decoder and repair must agree on what is malformed.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Utf8;

TEST(Utf8, EncodesEveryLengthAtItsBoundaries) {
    // The rows sit on both sides of each change of length: 0x7F takes one byte and 0x80 two, 0x7FF
    // two and 0x800 three, 0xFFFF three and 0x10000 four.
    const struct Case {
        uint32_t codePoint;
        std::string bytes;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        // The leading x shows that append adds to the string and does not replace it.
        std::string out = "x";
        Utf8::append(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << c.codePoint;
        size_t pos = 0;
        EXPECT_EQ(Utf8::decodeAt(c.bytes, pos), c.codePoint) << std::hex << c.codePoint;
        EXPECT_EQ(pos, c.bytes.size());
    }
}

TEST(Utf8, AMalformedSequenceIsOneReplacementPerByteAndTheRestIsReadAgain) {
    const uint32_t bad = Utf8::kReplacement;
    const struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> codePoints;
    } cases[] = {
        {"a lone continuation byte", "\x80x", {bad, 'x'}},
        {"a byte that starts nothing", "\xFF", {bad}},
        {"cut short at the end", "x\xE4\xB8", {'x', bad, bad}},
        {"cut short by a plain byte", "\xE4y", {bad, 'y'}},
        {"an overlong form", "\xC0\xAF", {bad, bad}},
        {"an encoded surrogate", "\xED\xA0\x80", {bad, bad, bad}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> decoded;
        // The loop has no increment because decodeAt moves pos itself; it has to advance on bad
        // bytes too, or the loop would not end.
        for (size_t pos = 0; pos < c.bytes.size();) decoded.push_back(Utf8::decodeAt(c.bytes, pos));
        EXPECT_EQ(decoded, c.codePoints) << c.what;
        // The repaired text holds the same code points, and is well-formed.
        EXPECT_FALSE(Utf8::isWellFormed(c.bytes)) << c.what;
        std::string repaired;
        for (uint32_t codePoint : c.codePoints) Utf8::append(repaired, codePoint);
        EXPECT_EQ(Utf8::wellFormed(c.bytes), repaired) << c.what;
        EXPECT_TRUE(Utf8::isWellFormed(repaired)) << c.what;
    }
    // A U+FFFD that was written out is a character like any other.
    const std::string written = "a\xEF\xBF\xBD\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_TRUE(Utf8::isWellFormed(written));
    EXPECT_EQ(Utf8::wellFormed(written), written);
}

}  // namespace
