/*
 * Checks the UTF-8 and UTF-16 conversions against tables of literal pairs: valid text in both
 * directions, then malformed input, which must turn into U+FFFD rather than fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Utf16.h"

namespace {

TEST(Utf16Test, ConvertsBothWaysIncludingSupplementaryCharactersAndNul) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The explicit length 3 keeps the NUL inside the last pair; built from a bare literal, the
    // string would stop at "a".
    const std::vector<Case> cases = {
        {"", u""},
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00e9"},
        {"\xE2\x9C\x93", u"\u2713"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::Utf16::fromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(eng::Utf16::toUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16Test, InvalidInputBecomesReplacementCharacters) {
    // One replacement per invalid byte, not per broken sequence: the two bytes E2 9C give two.
    const std::u16string bad = u"\uFFFD";
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"\xFF", bad},                      // not a lead byte
        {"\xC3", bad},                      // cut short
        {"\xC0\x80", bad + bad},            // overlong NUL (Java's modified form)
        {"\xED\xA0\x80", bad + bad + bad},  // an encoded surrogate
        {"a\xE2\x9C", u"a" + bad + bad},    // cut short after a valid character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::Utf16::fromUtf8(c.utf8), c.expected);
    }
    EXPECT_EQ(eng::Utf16::toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    // The literal is split because 'a' is a hex digit and would be read as part of \xBD.
    EXPECT_EQ(eng::Utf16::toUtf8(std::u16string{u'\xDC00', u'a'}),
              "\xEF\xBF\xBD"
              "a");
}

}  // namespace
