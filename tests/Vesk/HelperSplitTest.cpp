/*
 * Pins down the text helpers that split, join and replace, mostly through tables of input and
 * expected output. The split functions append to the caller's list and differ in how they treat
 * empty pieces, which is where callers are most easily surprised. The numeric forms cut text in
 * the same way and turn any piece that is not a number into 0, so positions stay aligned. Token
 * replacement comes in two forms, one fed by a map and one by a callback.
 */
#include <gtest/gtest.h>

#include "Vesk/Vesk_Helper.h"

namespace {

using H = Vesk_Helper;
using Texts = std::vector<std::string>;

// Each separator found adds one piece, so "," gives two empty ones and an empty text gives one.
// Matching runs from the left: "a:::b" at "::" leaves ":b". An empty separator returns the text
// whole.
TEST(HelperSplit, SplitKeepsEveryEmptyPiece) {
    struct Case {
        std::string text;
        std::string separator;
        Texts expected;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {""}},
        {"abc", ";", {"abc"}},
        {"a::b", "::", {"a", "b"}},
        {",", ",", {"", ""}},
        {"a:::b", "::", {"a", ":b"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        Texts out;
        H::string_split(c.text, out, c.separator);
        EXPECT_EQ(out, c.expected) << '"' << c.text << "\" at \"" << c.separator << '"';
    }
}

// At most one piece is dropped, and only at the end: "," splits into two empty pieces and keeps
// the first, while "a,,b," keeps its inner gap. The int form must yield the same number of entries
// as the text form.
TEST(HelperSplit, TheSecondFormDropsOnlyTheEmptyTail) {
    struct Case {
        std::string text;
        Texts expected;
        std::vector<int> numbers;
    } cases[] = {
        {"a,,b,", {"a", "", "b"}, {0, 0, 0}},
        {"", {}, {}},
        {",", {""}, {0}},
        {"1,,2", {"1", "", "2"}, {1, 0, 2}},
        {"3,x,", {"3", "x"}, {3, 0}},
        {"-1,+2,", {"-1", "+2"}, {-1, 2}},
    };
    for (const Case& c : cases) {
        Texts out;
        H::string_splitNoEmptyTail(c.text, out, ",");
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
        std::vector<int> numbers;
        H::string_splitIntNoEmptyTail(c.text, numbers, ",");
        EXPECT_EQ(numbers, c.numbers) << '"' << c.text << '"';
    }
}

TEST(HelperSplit, SplitsAppendToWhatTheListHolds) {
    Texts out = {"x"};
    H::string_split("a,b", out, ",");
    EXPECT_EQ(out, (Texts{"x", "a", "b"}));
    std::vector<int> numbers = {9};
    H::string_splitInt("1,,2", numbers, ",");
    H::string_splitInt("3,x", numbers, ",");
    H::string_splitInt("", numbers, ",");
    // After the initial 9, the first call adds 1, 0, 2 and the second 3, 0. The empty text adds
    // one more 0, because it still counts as one empty piece.
    EXPECT_EQ(numbers, (std::vector<int>{9, 1, 0, 2, 3, 0, 0}));
    std::vector<float> floats;
    H::string_splitFloat("1.5,-2,", floats, ",");
    EXPECT_EQ(floats, (std::vector<float>{1.5f, -2.0f, 0.0f}));
}

TEST(HelperSplit, SplitProperty) {
    std::string key = "k0";
    std::string value = "v0";
    // The split happens at the first separator, so the second "=" stays in the value. Spaces and
    // the carriage return around both parts are trimmed.
    EXPECT_TRUE(H::string_splitProperty(" key = value = more \r", key, value, "="));
    EXPECT_EQ(key, "key");
    EXPECT_EQ(value, "value = more");
    // An empty key or a missing separator fails, and both outputs must then keep their former
    // values. An empty value, tested below, is a success and does overwrite.
    for (const char* bad : {"=value", "novalue", ""}) {
        std::string k = "k0";
        std::string v = "v0";
        EXPECT_FALSE(H::string_splitProperty(bad, k, v, "=")) << bad;
        EXPECT_EQ(k, "k0");
        EXPECT_EQ(v, "v0");
    }
    EXPECT_TRUE(H::string_splitProperty("k=", key, value, "="));
    EXPECT_EQ(key, "k");
    EXPECT_EQ(value, "");
}

TEST(HelperSplit, SplitLineKeepsNonEmptyLinesAndCleansTheList) {
    // The empty entry is there before the call and must be gone afterwards, so the function also
    // cleans what the caller already had. A carriage return is removed only at the end of a line,
    // which is why "three\rx" stays in one piece.
    Texts out = {"", "kept"};
    H::string_splitLine("one\r\n\r\ntwo\n\n\nthree\rx\n", out);
    EXPECT_EQ(out, (Texts{"kept", "one", "two", "three\rx"}));
    Texts empty;
    H::string_splitLine("", empty);
    EXPECT_TRUE(empty.empty());
}

TEST(HelperSplit, Joins) {
    EXPECT_EQ(H::string_join({}, ","), "");
    EXPECT_EQ(H::string_join({"a"}, ","), "a");
    // An empty entry is still joined, so two separators end up next to each other.
    EXPECT_EQ(H::string_join({"a", "", "b"}, "::"), "a::::b");
    EXPECT_EQ(H::string_joinInt({1, -2, 3}, ","), "1,-2,3");
    EXPECT_EQ(H::string_joinFloat({0.5f, 2.0f}, "_"), "0.500000_2.000000");
}

TEST(HelperSplit, ReplaceTakesTheReplacementFirstAndNeverRescans) {
    std::string text = "aaa";
    // Each of the three "a" becomes "aa", giving six. Scanning the inserted text again would keep
    // finding matches and never finish.
    H::string_replace(text, "aa", "a");
    EXPECT_EQ(text, "aaaaaa");
    std::string escapes = "line\\nnext\\n";
    // The text holds a backslash followed by the letter n, and each such pair becomes one real
    // newline.
    H::string_replace(escapes, "\n", "\\n");
    EXPECT_EQ(escapes, "line\nnext\n");
    std::string untouched = "abc";
    // An empty search text matches nothing, so the "x" is not inserted anywhere.
    H::string_replace(untouched, "x", "");
    EXPECT_EQ(untouched, "abc");
    std::string numbers = "%d of %d";
    H::string_replace_int(numbers, -4, "%d");
    EXPECT_EQ(numbers, "-4 of -4");
    std::string floats = "=%f";
    H::string_replace_float(floats, 1.5f, "%f");
    EXPECT_EQ(floats, "=1.500000");
}

TEST(HelperSplit, TokenReplacement) {
    const std::map<std::string, std::string> values = {{"name", "Ann"}, {"n", "3"}, {"?>x", "Q"}};
    struct Case {
        const char* text;
        // The limit is inclusive: "n" is replaced with a maximum of 1, while "name" with a maximum
        // of 3 is left as it stands.
        int maxKey;
        const char* expected;
    } cases[] = {
        {"Hi <?name?>, <?n?> left", 64, "Hi Ann, 3 left"},
        {"<?unknown?> stays", 64, "<?unknown?> stays"},
        {"<?name?>", 3, "<?name?>"},  // key longer than the maximum
        {"open <?name and more", 64, "open <?name and more"},
        {"<?"
         "?>x?>",
         64, "Q"},  // a close right after the open does not count
        {"<?n?><?n?>", 1, "33"},
        {"no tokens", 64, "no tokens"},
        {"<?name?", 64, "<?name?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(H::string_replace(c.text, values, "<?", "?>", c.maxKey), c.expected) << c.text;
    }
}

TEST(HelperSplit, TokenLookupSharesOneValueAcrossTheCall) {
    int calls = 0;
    Vesk_Helper::TokenLookup lookup = [&calls](const std::string& key, std::string& value) {
        ++calls;
        if (key == "a") {
            value = "A";
        }
        return key != "no";
    };
    // The value string is not reset between tokens. The key b leaves it empty, a sets it to "A",
    // and c, which assigns nothing, gets that "A" again. Returning false for "no" keeps the
    // token's text.
    EXPECT_EQ(H::string_replace("<?b?>|<?a?>|<?c?>|<?no?>", lookup, "<?", "?>", 64), "|A|A|<?no?>");
    EXPECT_EQ(calls, 4);
}

}  // namespace
