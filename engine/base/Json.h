#pragma once
// The one way the engine, the game and the tools read JSON text, and the
// member getters they share.
//
// Parsing never recurses: RapidJSON's iterative parser runs with a nesting
// limit, so a hostile document (a few hundred kilobytes of "[") is an
// ordinary parse failure instead of a stack overflow, and the values that
// do load are shallow enough for the recursive code that walks, copies or
// writes them. The limit is far above what any of our files needs.
//
// Every number that is not an integer reads as the double nearest to it,
// so that a value written back reads again to the same value; a number
// beyond the double range is a parse error.
//
// The getters never assert: asked of a value that is not an object, or for
// a member of another type, they give the default.

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace eng {

class Json {
public:
    // Objects and arrays nest at most this deep; a document whose root is an
    // object holding only numbers has depth 1.
    static constexpr unsigned kMaxDepth = 256;

    enum class Utf8 {
        AsIs,     // bytes inside strings are taken as they are
        Checked,  // a string that is not valid UTF-8 is a parse error
    };

    struct Result {
        rapidjson::ParseErrorCode code = rapidjson::kParseErrorNone;
        size_t offset = 0;  // byte offset of the error

        explicit operator bool() const { return code == rapidjson::kParseErrorNone; }
        bool tooDeep() const { return code == rapidjson::kParseErrorTermination; }
        // The English text of the error; "" on success.
        const char* message() const;
    };

    // Parses `size` bytes into `document`, replacing what it held. On
    // failure the document is null.
    static Result parse(const char* text, size_t size, rapidjson::Document& document, Utf8 utf8 = Utf8::AsIs);
    static Result parse(const std::string& text, rapidjson::Document& document, Utf8 utf8 = Utf8::AsIs) {
        return parse(text.data(), text.size(), document, utf8);
    }

    // The member `key` of `object`; null when `object` is not an object or
    // has no such member.
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* key);
    // The member when it is an array, else null.
    static const rapidjson::Value* array(const rapidjson::Value& object, const char* key);
    // The member as a text (all of it, NUL bytes included), else `fallback`.
    static std::string text(const rapidjson::Value& object, const char* key, const std::string& fallback = "");
    // The member as a number, else `fallback`.
    static double number(const rapidjson::Value& object, const char* key, double fallback);
    // The member as a number truncated toward zero, else `fallback`; a
    // number outside the int range also gives `fallback`.
    static int integer(const rapidjson::Value& object, const char* key, int fallback);
    // The member as true or false; a number counts as true unless it is 0.
    static bool flag(const rapidjson::Value& object, const char* key, bool fallback);
    // Fills `out` when the member is an array of exactly `count` numbers;
    // false (and `out` untouched) otherwise.
    static bool numbers(const rapidjson::Value& object, const char* key, double* out, unsigned count);
};

}  // namespace eng
