/*
 * Turns JSON text into a RapidJSON document and reads members out of it with defaults. Json::parse
 * lets Populate run parseWith, where the reader sends its events through DepthLimitedHandler,
 * which counts nesting and converts numbers before passing them to the document. A refusal by the
 * handler stops the reader, and the error code then tells too deep from too big. The getters build
 * on member(), so a missing key and a value that is not an object lead to the same default result.
 */
#include "base/Json.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace eng {
namespace {

// The C locale, for number texts whatever locale the process runs in.
locale_t cLocale() {
    // Made once on first use and kept for the process. In a locale with a decimal comma, 1.5 would
    // be read only as far as the 1.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Hands every event to the document, refusing to open a container past the
// nesting limit. Refusing stops the reader with kParseErrorTermination,
// which nothing else in a parse produces.
//
// Numbers arrive as their text and are converted here: integers take the
// narrowest of RapidJSON's integer kinds, as its own conversion does, and
// every other number is the double nearest to it (RapidJSON's own exact
// conversion counts the leading zeros of 0, which is undefined, on texts
// such as "0e88"). A number beyond the double range is refused as too big.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    // parseWith asks for numbers as text, so they come through RawNumber; the reader's template
    // still needs the typed number events in order to compile.
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned i) { return m_document.Uint(i); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t i) { return m_document.Uint64(i); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        // The copy ends in a NUL, which strtod_l needs.
        const std::string number(text, length);
        if (number.find_first_of(".eE") == std::string::npos) {
            const bool negative = number[0] == '-';
            uint64_t magnitude = 0;
            bool fits = true;
            for (size_t i = negative ? 1 : 0; i < number.size() && fits; ++i) {
                const auto digit = static_cast<uint64_t>(number[i] - '0');
                // Tested before multiplying, so magnitude cannot wrap unnoticed. For
                // 18446744073709551615 the last step compares 1844674407370955161 with a limit of
                // the same value and fits; with a final 6 the limit is one lower, and the number
                // is read as a double instead.
                fits = magnitude <= (UINT64_MAX - digit) / 10;
                magnitude = magnitude * 10 + digit;
            }
            if (fits && !negative) {
                return magnitude <= UINT32_MAX ? m_document.Uint(static_cast<unsigned>(magnitude))
                                               : m_document.Uint64(magnitude);
            }
            // The int range reaches one further below zero than above, so 2147483648 is negated as
            // int64_t before it is narrowed.
            if (fits && magnitude <= 2147483648u) {
                return m_document.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
            }
            if (fits && magnitude <= 9223372036854775808u) {
                // INT64_MIN is named outright because its magnitude does not fit int64_t and could
                // not be cast first and negated after.
                return m_document.Int64(magnitude == 9223372036854775808u ? INT64_MIN
                                                                          : -static_cast<int64_t>(magnitude));
            }
        }
        const double value = ::strtod_l(number.c_str(), nullptr, cLocale());
        // 1e400 overflows to infinity and is refused; a number too small to hold, such as 1e-400,
        // comes out as 0 and is kept.
        if (std::isinf(value)) {
            m_numberTooBig = true;
            return false;
        }
        return m_document.Double(value);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // Undoes the enter() of the matching start, so containers side by side do not add up.
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_document.EndArray(elements);
    }

    bool numberTooBig() const { return m_numberTooBig; }

private:
    bool enter() {
        // The root takes m_depth from 0 to 1, so level 256 still opens and level 257 is refused.
        if (m_depth >= Json::kMaxDepth) {
            return false;
        }
        ++m_depth;
        return true;
    }

    rapidjson::Document& m_document;
    unsigned m_depth = 0;
    bool m_numberTooBig = false;
};

template <unsigned Flags>
rapidjson::ParseResult parseWith(const char* text, size_t size, rapidjson::Document& target) {
    // This stream ends after size bytes, so the text needs no NUL at its end. The encoded stream
    // over it skips a leading UTF-8 byte order mark.
    rapidjson::MemoryStream bytes(text, size);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    rapidjson::Reader reader;
    DepthLimitedHandler handler(target);
    rapidjson::ParseResult result =
        reader.Parse<Flags | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(input, handler);
    // Both refusals leave the reader as kParseErrorTermination, which tooDeep() takes for nesting,
    // so a refused number gets its own code here. The offset is kept.
    if (handler.numberTooBig()) {
        result.Set(rapidjson::kParseErrorNumberTooBig, result.Offset());
    }
    return result;
}

}  // namespace

const char* Json::Result::message() const {
    static_assert(kMaxDepth == 256, "the message below names the limit");
    if (tooDeep()) {
        return "Objects and arrays nest deeper than 256 levels.";
    }
    return *this ? "" : rapidjson::GetParseError_En(code);
}

Json::Result Json::parse(const char* text, size_t size, rapidjson::Document& document, Utf8 utf8) {
    Result result;
    // Populate moves the finished root out of the document's own stack on
    // success and empties that stack either way.
    auto generate = [&](rapidjson::Document& target) {
        const rapidjson::ParseResult parsed = utf8 == Utf8::Checked
                                                  ? parseWith<rapidjson::kParseValidateEncodingFlag>(text, size, target)
                                                  : parseWith<rapidjson::kParseNoFlags>(text, size, target);
        result.code = parsed.Code();
        result.offset = parsed.Offset();
        return !parsed.IsError();
    };
    document.Populate(generate);
    // Populate leaves the old value in place when generate fails, so it has to be cleared here.
    if (!result) {
        document.SetNull();
    }
    return result;
}

// The pointer leads into object and holds only while object is neither changed nor destroyed.
// FindMember requires an object, hence the test before it.
const rapidjson::Value* Json::member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* Json::array(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && v->IsArray() ? v : nullptr;
}

std::string Json::text(const rapidjson::Value& object, const char* key, const std::string& fallback) {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

double Json::number(const rapidjson::Value& object, const char* key, double fallback) {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && v->IsNumber() ? v->GetDouble() : fallback;
}

int Json::integer(const rapidjson::Value& object, const char* key, int fallback) {
    const double value = number(object, key, fallback);
    // Written so that NaN fails too (JSON has none, but a caller's fallback may).
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return fallback;
    }
    // 2147483647.9 is within the bounds and truncates to 2147483647; 2147483648 is not, and
    // casting it would be undefined.
    return static_cast<int>(value);
}

bool Json::flag(const rapidjson::Value& object, const char* key, bool fallback) {
    const rapidjson::Value* v = member(object, key);
    if (v == nullptr) {
        return fallback;
    }
    if (v->IsBool()) {
        return v->GetBool();
    }
    if (v->IsNumber()) {
        return v->GetDouble() != 0;
    }
    // A text such as "true" is not converted; it ends here like an array or a null.
    return fallback;
}

bool Json::numbers(const rapidjson::Value& object, const char* key, double* out, unsigned count) {
    const rapidjson::Value* v = array(object, key);
    if (v == nullptr || v->Size() != count) {
        return false;
    }
    // Every element is checked before the first write, so a bad one at the end leaves out as it
    // was.
    for (unsigned i = 0; i < count; ++i) {
        if (!(*v)[i].IsNumber()) {
            return false;
        }
    }
    for (unsigned i = 0; i < count; ++i) {
        out[i] = (*v)[i].GetDouble();
    }
    return true;
}

}  // namespace eng
