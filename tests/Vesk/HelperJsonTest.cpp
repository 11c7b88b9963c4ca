/*
 * Exercises the JSON helpers from text, from files and through typed accessors. The parsing tests
 * pair the return value with the number of captured log lines, since a rejected text must be
 * reported once and leave the document an empty object that can still be queried. The accessor
 * tests show that a value of the wrong type yields the caller's default instead of a conversion.
 * The file tests repeat the parsing rules through the resource search path.
 */
#include <gtest/gtest.h>

#include "Vesk/Vesk_Helper.h"
#include "WritableFixture.h"
#include "base/Log.h"

namespace {

using H = Vesk_Helper;

// The top level must be an object or an array, so valid JSON scalars such as 5 or null fail.
// Trailing commas, comments and a second document after the first fail as well, while surrounding
// spaces are accepted.
TEST(HelperJson, ParsesObjectsAndArraysOnly) {
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {R"({"a": 1})", true},
        {" [1, 2] ", true},
        {"", false},
        {"5", false},
        {"\"s\"", false},
        {"null", false},
        {"{} {}", false},
        {R"({"a": 1,})", false},
        {"{} // c", false},
        {"{", false},
        // Nesting: the limit is 256 levels; 200000 "[" once overflowed the stack.
        {std::string(256, '[') + std::string(256, ']'), true},
        {std::string(257, '[') + std::string(257, ']'), false},
        {std::string(200000, '['), false},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        // A new capture for each case makes the line count start at zero, so one log line per
        // failure can be checked exactly.
        eng::LogCapture log;
        EXPECT_EQ(H::json_readFromString(c.text, doc), c.ok) << c.text;
        EXPECT_EQ(log.lineCount(), c.ok ? 0 : 1) << c.text;
        if (!c.ok) {
            // A failed parse leaves an object without members.
            ASSERT_TRUE(doc.IsObject());
            EXPECT_EQ(doc.MemberCount(), 0u);
        }
    }
}

TEST(HelperJson, ParseErrorsLogTheOffsetAndLengthNotTheText) {
    const std::string secret = R"({"orderID": "A-1234-SECRET", "coins": 60,, })";
    rapidjson::Document doc;
    eng::LogCapture log;
    EXPECT_FALSE(H::json_readFromString(secret, doc));
    EXPECT_FALSE(log.contains("SECRET"));
    EXPECT_TRUE(log.contains("parse json stringbuffer["));
    EXPECT_TRUE(log.contains(std::to_string(secret.size()) + " bytes"));
    // The reported offset is that of the second comma, where a key should begin. In this 44-byte
    // text the first comma of the pair is at 40, so the log has to say 41.
    EXPECT_TRUE(log.contains("offset " + std::to_string(secret.find(",,") + 1)));
}

TEST(HelperJson, AccessorsGiveTheDefaultForOtherTypes) {
    rapidjson::Document doc;
    ASSERT_TRUE(H::json_readFromString(
        R"({"i": 5, "f": 5.0, "s": "5", "t": true, "big": 3000000000, "x": 2.25, "n": null,
            "z": "ab\u0000cd"})",
        doc));
    struct IntCase {
        const char* key;
        // The expected 7 is the default passed in. Neither 5.0, "5" nor true is converted, and
        // 3000000000 is above the int maximum of 2147483647.
        int expected;
    } ints[] = {{"i", 5}, {"f", 7}, {"s", 7}, {"t", 7}, {"big", 7}, {"missing", 7}};
    for (const IntCase& c : ints) {
        EXPECT_EQ(H::json_readInt(doc, c.key, 7), c.expected) << c.key;
    }
    // Floats are the looser case: an integer in the document is accepted and widened, but a string
    // is still refused.
    EXPECT_FLOAT_EQ(H::json_readFloat(doc, "i", 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(H::json_readFloat(doc, "x", 1.5f), 2.25f);
    EXPECT_FLOAT_EQ(H::json_readFloat(doc, "s", 1.5f), 1.5f);
    EXPECT_TRUE(H::json_readBool(doc, "t", false));
    // A nonzero number does not count as true, so the default false comes back.
    EXPECT_FALSE(H::json_readBool(doc, "i", false));
    EXPECT_EQ(H::json_readString(doc, "s", "x"), "5");
    EXPECT_EQ(H::json_readString(doc, "i", "x"), "x");
    EXPECT_EQ(H::json_readString(doc, "n", "x"), "x");
    EXPECT_EQ(H::json_readString(doc, "z", "x"), "ab");  // up to the first NUL
    // Not an object: the default.
    EXPECT_EQ(H::json_readInt(doc["i"], "i", 7), 7);
    // The get functions test the value itself, where the read functions look up a member by key
    // first.
    EXPECT_EQ(H::json_getInt(doc["i"], 0), 5);
    EXPECT_EQ(H::json_getString(doc["t"], "d"), "d");
}

class HelperJsonFile : public WritableFixture {};

TEST_F(HelperJsonFile, ReadsAFileThroughTheSearchPaths) {
    resources.write("vesk.cfg", R"({"design": {"width": 1280}})");
    rapidjson::Document doc;
    ASSERT_TRUE(H::json_readFromFile("vesk.cfg", doc));
    EXPECT_EQ(H::json_readInt(doc["design"], "width", 0), 1280);

    eng::LogCapture log;
    // A missing file leaves two traces, one from reading and one from parsing, and both name the
    // file.
    EXPECT_FALSE(H::json_readFromFile("missing.json", doc));
    EXPECT_TRUE(log.contains("Get data from file(missing.json) failed!"));
    EXPECT_TRUE(log.contains("parse json file[missing.json]"));
}

TEST_F(HelperJsonFile, AFileNestedPastTheLimitIsAParseError) {
    // The object is one level and the 255 arrays bring the total to 256, exactly the limit.
    resources.write("under.json", "{\"a\":" + std::string(255, '[') + std::string(255, ']') + "}");
    resources.write("deep.json", std::string(200000, '['));
    rapidjson::Document doc;
    EXPECT_TRUE(H::json_readFromFile("under.json", doc));
    // The capture starts after the successful load, so the single line counted below belongs to
    // deep.json alone.
    eng::LogCapture log;
    EXPECT_FALSE(H::json_readFromFile("deep.json", doc));
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(
        log.contains("parse json file[deep.json] GetParseError Objects and arrays nest deeper than 256 levels."))
        << log.text();
    EXPECT_TRUE(doc.IsObject());
}

}  // namespace
