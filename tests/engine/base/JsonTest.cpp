/*
 * Checks Json, a layer over rapidjson. Json::parse fills a Document and returns a Result that
 * converts to bool and carries a code, an offset and a message; static getters then read members,
 * with a fallback for values of the wrong shape. The parsing tests cover the nesting limit, error
 * positions, number kinds and text encoding, and expect a refused text to leave the document null.
 * The getter tests start from a text that has already parsed.
 */
#include "base/Json.h"

#include <gtest/gtest.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using eng::Json;

namespace {

// `depth` arrays inside each other, the innermost holding `inner`.
std::string arrays(unsigned depth, const std::string& inner = "") {
    // For example, arrays(2, "{}") gives "[[{}]]", which is three levels deep because the inner
    // object counts too.
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

}  // namespace

TEST(Json, NestingUpToTheLimitParsesAndOneLevelMoreIsAnError) {
    // Objects and arrays share one count. With a limit of 256, the mixed case at the limit is 1
    // outer object + 254 arrays + 1 inner object = 256, and one more array makes 257. The siblings
    // each reach 1 + 255 = 256, which passes only if closing a container lowers the count again.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"arrays at the limit", arrays(Json::kMaxDepth), true},
        {"arrays past the limit", arrays(Json::kMaxDepth + 1), false},
        {"objects and arrays at the limit", "{\"a\":" + arrays(Json::kMaxDepth - 2, "{}") + "}", true},
        {"objects and arrays past the limit", "{\"a\":" + arrays(Json::kMaxDepth - 1, "{}") + "}", false},
        {"siblings do not add up", "[" + arrays(Json::kMaxDepth - 1) + "," + arrays(Json::kMaxDepth - 1) + "]", true},
        {"200000 open brackets", std::string(200000, '['), false},
        {"200000 open braces and keys",
         [] {
             std::string text;
             // Nothing is ever closed, yet the expected error is the depth one: the limit has to
             // stop the parser before it reaches the end of the text.
             for (int i = 0; i < 200000; ++i) text += "{\"k\":";
             return text;
         }(),
         false},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        // Starts as an object because a new Document is already null; otherwise the IsNull check
        // after a failure would prove nothing.
        doc.SetObject();
        const Json::Result result = Json::parse(c.text, doc);
        EXPECT_EQ(static_cast<bool>(result), c.ok) << c.what << ": " << result.message();
        if (c.ok) {
            EXPECT_FALSE(doc.IsNull()) << c.what;
        } else {
            EXPECT_TRUE(result.tooDeep()) << c.what;
            EXPECT_STREQ(result.message(), "Objects and arrays nest deeper than 256 levels.") << c.what;
            EXPECT_TRUE(doc.IsNull()) << c.what;
        }
    }
}

TEST(Json, TooDeepPointsAtTheFirstContainerPastTheLimit) {
    rapidjson::Document doc;
    const Json::Result result = Json::parse("  " + arrays(Json::kMaxDepth + 5), doc);
    ASSERT_TRUE(result.tooDeep());
    // Two spaces and 256 allowed brackets take offsets 0 to 257, so the first bracket too many is
    // at 258.
    EXPECT_EQ(result.offset, 2u + Json::kMaxDepth);
}

TEST(Json, OtherErrorsKeepTheParsersCodeAndOffset) {
    // Offsets count from 0 and point at what stopped the parser: in {"a":1,} the closing brace at
    // 7 stands where a name was due, and for the unfinished [1,2 the offset is the text's length,
    // 4.
    struct Case {
        std::string text;
        rapidjson::ParseErrorCode code;
        size_t offset;
    } cases[] = {
        {"", rapidjson::kParseErrorDocumentEmpty, 0},
        {"{\"a\":1,}", rapidjson::kParseErrorObjectMissName, 7},
        {"{} x", rapidjson::kParseErrorDocumentRootNotSingular, 3},
        {"[1,2", rapidjson::kParseErrorArrayMissCommaOrSquareBracket, 4},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        const Json::Result result = Json::parse(c.text, doc);
        EXPECT_FALSE(result) << c.text;
        EXPECT_FALSE(result.tooDeep()) << c.text;
        EXPECT_EQ(result.code, c.code) << c.text;
        EXPECT_EQ(result.offset, c.offset) << c.text;
        EXPECT_STREQ(result.message(), rapidjson::GetParseError_En(c.code)) << c.text;
        EXPECT_TRUE(doc.IsNull()) << c.text;
    }
}

TEST(Json, ParsedValuesAreTheDocumentsOwnCopies) {
    rapidjson::Document doc;
    {
        std::string text = R"({"name":"caf\u00e9","n":[1,2.5,-3],"deep":{"t":true},"raw":"a\u0000b"})";
        ASSERT_TRUE(Json::parse(text, doc));
        text.assign(text.size(), 'x');  // the document must not point into the text
    }
    EXPECT_EQ(Json::text(doc, "name"), "caf\xC3\xA9");
    // The explicit length is needed because a plain literal would end at the embedded zero byte
    // and compare only "a".
    EXPECT_EQ(Json::text(doc, "raw"), std::string("a\0b", 3));
    double n[3] = {0, 0, 0};
    ASSERT_TRUE(Json::numbers(doc, "n", n, 3));
    EXPECT_EQ(n[1], 2.5);
    EXPECT_EQ(n[2], -3);
    EXPECT_TRUE(Json::flag(*Json::member(doc, "deep"), "t", false));
}

// Every number reads as the double nearest to it, so what is written back
// reads again to the same value.
TEST(Json, NumbersReadAsTheNearestDouble) {
    // These are hard to round: 9007199254740993 is 2^53 + 1, which no double can hold, and others
    // sit at the largest and smallest ends of the range. The comparison with strtod is exact, so
    // an error in the last bit fails.
    for (const char* number : {"1111111111111111111111", "0.1", "2.2250738585072011e-308", "9007199254740993",
                               "1.7976931348623157e308", "123456789012345678901234567890e-10", "4.9e-324"}) {
        rapidjson::Document doc;
        ASSERT_TRUE(Json::parse(std::string("[") + number + "]", doc)) << number;
        EXPECT_EQ(doc[0].GetDouble(), std::strtod(number, nullptr)) << number;
    }
}

TEST(Json, IntegersKeepTheNarrowestKindAndOtherNumbersAreDoubles) {
    rapidjson::Document doc;
    ASSERT_TRUE(
        Json::parse("[5, -0, 3000000000, -2147483648, -3000000000, 10000000000000000000,"
                    " -9223372036854775808, 18446744073709551616, 0e88, 1e-400, -0.0, 2.5]",
                    doc));
    EXPECT_TRUE(doc[0].IsInt() && doc[0].GetInt() == 5);
    // Without a fraction or exponent, -0 is the integer 0 and loses its sign, unlike -0.0 further
    // on.
    EXPECT_TRUE(doc[1].IsInt() && doc[1].GetInt() == 0);
    // Above the int maximum of 2147483647 but within 32 unsigned bits.
    EXPECT_TRUE(doc[2].IsUint() && !doc[2].IsInt() && doc[2].GetUint() == 3000000000u);
    EXPECT_TRUE(doc[3].IsInt() && doc[3].GetInt() == INT32_MIN);
    EXPECT_TRUE(doc[4].IsInt64() && !doc[4].IsInt() && doc[4].GetInt64() == -3000000000LL);
    // 10^19 is past the signed 64-bit maximum of about 9.22 * 10^18, so only the unsigned kind
    // fits.
    EXPECT_TRUE(doc[5].IsUint64() && !doc[5].IsInt64() && doc[5].GetUint64() == 10000000000000000000ULL);
    EXPECT_TRUE(doc[6].IsInt64() && doc[6].GetInt64() == INT64_MIN);
    // This is 2^64, one more than the largest unsigned 64-bit value, so it falls over to double,
    // which holds it exactly.
    EXPECT_TRUE(doc[7].IsDouble() && doc[7].GetDouble() == 18446744073709551616.0);
    EXPECT_TRUE(doc[8].IsDouble() && doc[8].GetDouble() == 0.0);
    // Too small for a double, it becomes zero and is not an error, in contrast to numbers that are
    // too large.
    EXPECT_TRUE(doc[9].IsDouble() && doc[9].GetDouble() == 0.0);
    // Needs signbit, since -0.0 == 0.0 is true.
    EXPECT_TRUE(doc[10].IsDouble() && std::signbit(doc[10].GetDouble()));
    EXPECT_TRUE(doc[11].IsDouble() && doc[11].GetDouble() == 2.5);
}

TEST(Json, ANumberBeyondTheDoubleRangeIsTooBig) {
    const struct {
        const char* text;
        // A minus sign belongs to the number: in {"a": -1e400} the offset is 6, the sign itself.
        size_t offset;  // where the number starts
    } cases[] = {{"[1.8e308]", 1}, {"{\"a\": -1e400}", 6}, {"[1, 2, 9e99999]", 7}};
    for (const auto& c : cases) {
        rapidjson::Document doc;
        const Json::Result result = Json::parse(c.text, doc);
        EXPECT_EQ(result.code, rapidjson::kParseErrorNumberTooBig) << c.text;
        EXPECT_FALSE(result.tooDeep()) << c.text;
        EXPECT_EQ(result.offset, c.offset) << c.text;
        EXPECT_TRUE(doc.IsNull()) << c.text;
    }
}

TEST(Json, CheckedUtf8RefusesCutSequencesThatAsIsKeeps) {
    // Byte EE opens a three-byte UTF-8 sequence, but the closing quote follows at once. The
    // default mode keeps it as a one-byte name; Checked refuses it, yet accepts the complete pair
    // C3 A9.
    const std::string cut = "{\"\xEE\":4}";
    rapidjson::Document doc;
    EXPECT_TRUE(Json::parse(cut, doc));
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.MemberBegin()->name.GetStringLength(), 1u);
    const Json::Result checked = Json::parse(cut, doc, Json::Utf8::Checked);
    EXPECT_EQ(checked.code, rapidjson::kParseErrorStringInvalidEncoding);
    EXPECT_TRUE(Json::parse("{\"caf\xC3\xA9\":4}", doc, Json::Utf8::Checked));
}

TEST(Json, GettersGiveTheFallbackForEveryOtherShape) {
    rapidjson::Document doc;
    ASSERT_TRUE(Json::parse(R"({"s":"text","i":7.9,"neg":-7.9,"big":3e9,"small":-3e9,"b":false,"z":0,
                                "arr":[1,"2"],"pair":[1,2],"obj":{}})",
                            doc));
    rapidjson::Document notObject;
    ASSERT_TRUE(Json::parse("[1,2]", notObject));

    // Asking an array for a member gives null, so callers need not test for an object first.
    EXPECT_EQ(Json::member(notObject, "s"), nullptr);
    EXPECT_EQ(Json::member(doc, "missing"), nullptr);
    EXPECT_EQ(Json::array(doc, "obj"), nullptr);
    EXPECT_NE(Json::array(doc, "arr"), nullptr);

    EXPECT_EQ(Json::text(doc, "i", "d"), "d");
    EXPECT_EQ(Json::text(notObject, "s", "d"), "d");
    EXPECT_EQ(Json::number(doc, "s", 1.5), 1.5);
    EXPECT_EQ(Json::integer(doc, "i", 0), 7);
    // Fractions are cut toward zero; rounding down would give -8.
    EXPECT_EQ(Json::integer(doc, "neg", 0), -7);
    // 3e9 does not fit an int, so the fallback comes back rather than a wrapped or clamped value.
    EXPECT_EQ(Json::integer(doc, "big", -1), -1);
    EXPECT_EQ(Json::integer(doc, "small", -1), -1);
    EXPECT_EQ(Json::integer(doc, "s", 4), 4);
    EXPECT_FALSE(Json::flag(doc, "b", true));
    // Numbers and strings count as flags too: 0 is false, 7.9 and "text" are true. Each fallback
    // here is the opposite of the expected result, so returning it would fail.
    EXPECT_FALSE(Json::flag(doc, "z", true));
    EXPECT_TRUE(Json::flag(doc, "i", false));
    EXPECT_TRUE(Json::flag(doc, "s", true));

    // The nines are markers. The three refused calls must leave out[0] at 9, even for "arr", whose
    // first element is a valid number and only the second is a string.
    double out[2] = {9, 9};
    EXPECT_FALSE(Json::numbers(doc, "arr", out, 2));
    EXPECT_FALSE(Json::numbers(doc, "pair", out, 3));
    EXPECT_FALSE(Json::numbers(notObject, "pair", out, 2));
    EXPECT_EQ(out[0], 9);
    EXPECT_TRUE(Json::numbers(doc, "pair", out, 2));
    EXPECT_EQ(out[1], 2);
}
