/*
 * Checks with exact expected results how a set of static text helpers parse numbers, fill
 * placeholders, cut, trim, compare, hash and validate strings. The tests share no state and need
 * no fixture, so their order is free. Several loop over a table of cases and stream the input into
 * the failure message to identify the failing row. In the number parsers, the caller's default
 * answers a text with a character out of place, while an empty text gives 0.
 */
#include <cfloat>
#include <climits>
#include <gtest/gtest.h>

#include "Vesk/Vesk_Helper.h"

namespace {

using H = Vesk_Helper;

// The default 7 stands for a misplaced character, as in "0x1" or " 42". A bare sign has none, so
// it gives 0. Range is not checked: 4294967297 is 2^32 + 1 and becomes 1.
TEST(HelperText, AtoiAcceptsASignAndDigitsOnly) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"+42", 42},
        {"-17", -17},
        {"4 2", 7},
        {" 42", 7},
        {"42 ", 7},
        {"0x1", 7},
        {"--1", 7},
        {"1.0", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"4294967297", 1},              // wraps at 32 bits
        {std::string("12\0x", 4), 12},  // stops at a NUL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::string_atoi(c.text, 7), c.expected) << '"' << c.text << '"';
    }
}

// An escaped pair is consumed before a placeholder can be recognised. In "%%d" the pair becomes
// "%" and the d stays a plain letter, so the number is not used.
TEST(HelperText, FormatIntPutsTheNumberInTheFirstPlaceholderOnly) {
    struct Case {
        std::string format;
        int value;
        std::string expected;
    } cases[] = {
        {"Level %d", 21, "Level 21"},
        {"%d", -7, "-7"},
        {"You passed a friend on level %d!", 5, "You passed a friend on level 5!"},
        {"%d of %d", 3, "3 of %d"},  // one number: later placeholders stay
        {"100%% sure on %d", 4, "100% sure on 4"},
        {"%s and %n and %x %d", 9, "%s and %n and %x 9"},  // other conversions are plain text
        {"50% off", 1, "50% off"},                         // a lone percent sign stays
        {"ends with %", 1, "ends with %"},
        {"%%d", 1, "%d"},  // an escaped percent sign, then a plain "d"
        {"no number", 8, "no number"},
        {"", 8, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::string_formatInt(c.format, c.value), c.expected) << c.format;
    }
}

// Number and text each look for their own first placeholder, so the order in the format is free.
// Inserted text is not scanned again, which keeps a text of "%d%s" from pulling in another value.
TEST(HelperText, FormatIntTextPutsTheNumberAndTheTextInTheirFirstPlaceholders) {
    struct Case {
        std::string format;
        int value;
        std::string text;
        std::string expected;
    } cases[] = {
        {"%d%s", 15, "%", "15%"},
        {"Battle score +%d%s!", 0, "%", "Battle score +0%!"},
        {"%s before %d", 3, "x", "x before 3"},
        {"%d%s %d%s", 1, "%", "1% %d%s"},     // the first of each only
        {"%d%s", 2, "%d%s", "2%d%s"},         // the text is not read as a format
        {"%%s %n %d%s", 4, "%", "%s %n 4%"},  // escapes and other conversions as before
        {"no fields", 5, "%", "no fields"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::string_formatIntText(c.format, c.value, c.text), c.expected) << c.format;
    }
}

TEST(HelperText, CutUtf8KeepsWholeCharacters) {
    // The literal is split because a hex escape swallows every hex digit after it, and "\xAC21"
    // would be one escape. The whole is 3 + 2 + 3 = 8 bytes, so a limit of 7 keeps only the first
    // 5.
    const std::string level =
        "\xE7\xAC\xAC"
        "21"
        "\xE5\x85\xB3";  // three-byte, two digits, three-byte
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"Level 21", 63, "Level 21"},
        {"Level 21", 5, "Level"},
        {level, 8, level},
        {level, 7,
         "\xE7\xAC\xAC"
         "21"},  // the last character would not fit whole
        {level, 2, ""},
        {"", 0, ""},
        {"\xF0\x9F\x8D\x92x", 3, ""},  // a four-byte character is never split
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::string_cutUtf8(c.text, c.maxBytes), c.expected) << c.text << " / " << c.maxBytes;
    }
}

// Unlike string_atoi, a sign counts as a wrong character here and gives the default 9.
// 18446744073709551616 is 2^64, one above the largest value, and wraps to 0.
TEST(HelperText, Atoi64TakesNoSignAndWraps) {
    EXPECT_EQ(H::string_atoi64("-1", 9), 9u);
    EXPECT_EQ(H::string_atoi64("+1", 9), 9u);
    EXPECT_EQ(H::string_atoi64("18446744073709551615", 9), UINT64_MAX);
    EXPECT_EQ(H::string_atoi64("18446744073709551616", 9), 0u);
    EXPECT_EQ(H::string_atoi64("", 9), 0u);
}

// "-" and "." hold no digit but no wrong character either, so they give 0 even though the default
// is 3. A second point, a space, an exponent or a suffix gives the default.
TEST(HelperText, AtofAcceptsOnePointAndGivesTheDefaultOtherwise) {
    struct Case {
        const char* text;
        float defaultValue;
        float expected;
    } cases[] = {
        {"1.25", 0, 1.25f}, {"-.5", 0, -0.5f}, {"+3", 0, 3.0f}, {"1.2.3", 9, 9}, {"2f", 9, 9},      {"", 3, 0},
        {"-", 3, 0},        {".", 3, 0},       {" 1", 9, 9},    {"1e3", 9, 9},   {"10.", 0, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(H::string_atof(c.text, c.defaultValue), c.expected) << c.text;
    }
}

// Case is ignored, but the whole text must match an accepted word: "01" and " true" are both
// false.
TEST(HelperText, AtobAndBtoa) {
    for (const char* yes : {"true", "TRUE", "YES", "On", "1"}) {
        EXPECT_TRUE(H::string_atob(yes)) << yes;
    }
    for (const char* no : {"01", " true", "", "false", "0", "y"}) {
        EXPECT_FALSE(H::string_atob(no)) << no;
    }
    EXPECT_EQ(H::string_btoa(true), "true");
    EXPECT_EQ(H::string_btoa(false), "false");
}

TEST(HelperText, NumbersToText) {
    EXPECT_EQ(H::string_itoa(INT_MIN), "-2147483648");
    EXPECT_EQ(H::string_itoa(0), "0");
    EXPECT_EQ(H::string_itoa(4294967295u), "4294967295");
    EXPECT_EQ(H::string_itoa(static_cast<uint64_t>(UINT64_MAX)), "18446744073709551615");
    EXPECT_EQ(H::string_ftoa(1.5f), "1.500000");
    // Large floats are written out in full, without an exponent: 39 digits, then the point and six
    // decimals, 46 characters in all and 47 with a minus sign. The nearest float lies just below
    // 3.4e38, hence the leading 339.
    const std::string big = H::string_ftoa(3.4e38f);
    EXPECT_EQ(big.size(), 39u + 7u);
    EXPECT_EQ(big.substr(0, 3), "339");
    EXPECT_EQ(H::string_ftoa(-FLT_MAX).size(), 1u + 39u + 7u);
}

TEST(HelperText, ComparisonsAndAffixes) {
    // The outer characters are not letters but lie 0x20 apart, such as '@' (0x40) and '`' (0x60).
    // They still compare equal, so this is looser than folding A to Z alone.
    EXPECT_TRUE(H::string_eq_case("@a[", "`A{"));
    EXPECT_FALSE(H::string_eq_case("ab", "abc"));
    EXPECT_FALSE(H::string_eq_case("a", "b"));
    // The suffix is longer than the text, so a start position of 2 - 3 must not be computed and
    // used.
    EXPECT_FALSE(H::string_endsWith("ab", "abc"));
    EXPECT_TRUE(H::string_endsWith("abc", ""));
    EXPECT_TRUE(H::string_startsWith("abab", "ab"));
    EXPECT_FALSE(H::string_startsWith("a", "ab"));
    EXPECT_TRUE(H::string_startsWith("", ""));
    EXPECT_TRUE(H::string_eq(std::string("a\0b", 3), std::string("a\0b", 3)));
    EXPECT_FALSE(H::string_eq(std::string("a\0b", 3), std::string("a\0c", 3)));
}

TEST(HelperText, Trims) {
    // The char array forms edit the buffer in place. The left form keeps what follows the
    // separator, but leaves "key=" alone because nothing follows; the right form keeps what
    // precedes it, and empties a text without a separator.
    char buffer[32] = "key=value";
    H::string_trim_left(buffer, '=');
    EXPECT_STREQ(buffer, "value");
    char unchanged[32] = "key=";
    H::string_trim_left(unchanged, '=');
    EXPECT_STREQ(unchanged, "key=");
    char right[32] = "key=value";
    H::string_trim_right(right, '=');
    EXPECT_STREQ(right, "key");
    char none[32] = "novalue";
    H::string_trim_right(none, '=');
    EXPECT_STREQ(none, "");
    char spaced[32] = " \t mid dle \t";
    H::string_trim(spaced);
    EXPECT_STREQ(spaced, "mid dle");
    // The cast selects the char pointer overload, which has to return without touching the null
    // pointer.
    H::string_trim(static_cast<char*>(nullptr));

    EXPECT_EQ(H::string_trim(" \t\r\n "), "");
    EXPECT_EQ(H::string_trim("\r\n a b \n"), "a b");
    EXPECT_EQ(H::string_trim_left("\t a "), "a ");
    EXPECT_EQ(H::string_trim_right(" a \r\n"), " a");
}

TEST(HelperText, HashesAndHexDigits) {
    EXPECT_EQ(H::string_hash(""), 0);
    EXPECT_EQ(H::string_hash(nullptr), 0);
    EXPECT_EQ(H::string_hash("a"), 97);
    // Each step multiplies by 65599 and adds the next byte: 97 * 65599 + 98 = 6363201. The mask
    // clears the sign bit, so longer texts that overflow still give 0 or more.
    EXPECT_EQ(H::string_hash("ab"), (97 * 65599 + 98) & 0x7FFFFFFF);
    EXPECT_GE(H::string_hash("\xff\xfe a long text that overflows many times"), 0);
    EXPECT_EQ(H::string_hashEx(""), 1u);
    EXPECT_EQ(H::string_hashEx(nullptr), 1u);
    // h = 1 ^ (((1 & 63) + 4) * 97 + (1 << 8)) = 1 ^ 741
    EXPECT_EQ(H::string_hashEx("a"), 1u ^ 741u);
    EXPECT_EQ(H::string_htoi('7'), 7);
    EXPECT_EQ(H::string_htoi('b'), 11);
    EXPECT_EQ(H::string_htoi('F'), 15);
    EXPECT_EQ(H::string_htoi('g'), -1);
}

TEST(HelperText, WordCountFollowsLeadBytes) {
    EXPECT_EQ(H::string_getWordCount("a\xe4\xb8\xad"), 2);
    EXPECT_EQ(H::string_getWordCount(""), 0);
    EXPECT_EQ(H::string_getWordCount("\xe4\xb8"), 1);  // cut sequence
    // The split literal keeps "ab" out of the hex escape. Byte 0x80 and 'a' count as one, 'b' as
    // the second.
    EXPECT_EQ(H::string_getWordCount("\x80"
                                     "ab"),
              2);  // stray continuation takes two
}

TEST(HelperText, Validators) {
    EXPECT_TRUE(H::string_isInteger("-"));
    EXPECT_TRUE(H::string_isInteger("-12"));
    EXPECT_FALSE(H::string_isInteger(""));
    EXPECT_FALSE(H::string_isInteger("+1"));
    EXPECT_TRUE(H::string_isNumber("-"));
    EXPECT_TRUE(H::string_isNumber("-1.5"));
    // A point needs a digit on both sides, and only one point is allowed.
    for (const char* bad : {"1.", ".5", "1.2.3", "", "-.5", "1a"}) {
        EXPECT_FALSE(H::string_isNumber(bad)) << bad;
    }
    EXPECT_TRUE(H::string_isEmail("ab.cd@ef.gh"));
    for (const char* bad : {"ab.cd@efgh", "a@b.c.d.e.f", "a@.bc", "a..b@c.d", "a@b.c-", "a b@c.d", "a@b@c.d", ""}) {
        EXPECT_FALSE(H::string_isEmail(bad)) << bad;
    }
    EXPECT_TRUE(H::string_isMobileNumber("13800138000"));
    EXPECT_FALSE(H::string_isMobileNumber("1380013800a"));
    EXPECT_FALSE(H::string_isMobileNumber("23800138000"));
    EXPECT_FALSE(H::string_isMobileNumber("1380013800"));
}

TEST(HelperText, Appending) {
    std::string a = "a/";
    H::string_cat_isnotexistoflast(a, "/");
    EXPECT_EQ(a, "a/");
    std::string b = "a";
    H::string_cat_isnotexistoflast(b, "/");
    EXPECT_EQ(b, "a/");
    H::string_cat_int(b, -3);
    H::string_cat_float(b, 0.5f);
    H::string_cat(b, "!");
    EXPECT_EQ(b, "a/-30.500000!");
    // The copy goes by the vector's size, so the NUL in the middle does not end the string.
    const std::vector<char> bytes = {'x', '\0', 'y'};
    EXPECT_EQ(H::vc_to_string(&bytes), std::string("x\0y", 3));
}

}  // namespace
