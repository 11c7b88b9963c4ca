// JSON helpers over RapidJSON; the parse is the engine's bounded one.

#include "Vesk/Vesk_Helper.h"

#include "Vesk/Vesk_IO.h"
#include "base/Json.h"
#include "base/Log.h"

namespace {

// Parses into `doc`; on failure fills `error` and leaves `doc` an empty
// object, so later member lookups find nothing.
bool parseInto(const std::string& text, rapidjson::Document& doc, std::string& error, size_t& offset) {
    const eng::Json::Result parsed = eng::Json::parse(text, doc);
    if (!parsed) {
        error = parsed.message();
        offset = parsed.offset;
    } else if (!doc.IsObject() && !doc.IsArray()) {
        // Well-formed text such as a bare 5 ends here: it parses, but has no members or elements
        // to look up. The offset is 0 because no parse position is involved.
        error = "The document root must be an object or an array.";
        offset = 0;
    } else {
        return true;
    }
    // Replaces whatever the failed parse or the scalar root left behind, so callers that ignore
    // the false result still hold an object they can query.
    doc.SetObject();
    return false;
}

}  // namespace

bool Vesk_Helper::json_readFromFile(const std::string& path, rapidjson::Document& doc, bool) {
    const std::string text = Vesk_IO::file_get_contents(path, 0, -1);
    std::string error;
    size_t offset = 0;
    if (parseInto(text, doc, error, offset)) {
        return true;
    }
    // The text itself is not logged: it may hold a player's data.
    ENG_LOG("parse json file[%s] GetParseError %s at offset %zu of %zu bytes", path.c_str(), error.c_str(), offset,
            text.size());
    return false;
}

bool Vesk_Helper::json_readFromString(const std::string& text, rapidjson::Document& doc, bool) {
    std::string error;
    size_t offset = 0;
    if (parseInto(text, doc, error, offset)) {
        return true;
    }
    ENG_LOG("parse json stringbuffer[%zu bytes] GetParseError %s at offset %zu", text.size(), error.c_str(), offset);
    return false;
}

int Vesk_Helper::json_getInt(const rapidjson::Value& value, int defaultValue) {
    // IsInt holds only for whole numbers in the signed 32-bit range, so 3000000000, 3.0 and "7"
    // all give the default.
    return value.IsInt() ? value.GetInt() : defaultValue;
}

bool Vesk_Helper::json_getBool(const rapidjson::Value& value, bool defaultValue) {
    // Only true and false count; 1 or "true" gives the default.
    return value.IsBool() ? value.GetBool() : defaultValue;
}

std::string Vesk_Helper::json_getString(const rapidjson::Value& value, const std::string& defaultValue) {
    // Up to the first NUL, as the text was always read.
    return value.IsString() ? std::string(value.GetString()) : defaultValue;
}

float Vesk_Helper::json_getFloat(const rapidjson::Value& value, float defaultValue) {
    // Integers are accepted as well as fractions, and narrowing to float may round: 16777217
    // becomes 16777216.
    return value.IsNumber() ? static_cast<float>(value.GetDouble()) : defaultValue;
}

namespace {

// The result points into the object itself, so it must not be kept past a change to the document
// or its end.
const rapidjson::Value* member(const rapidjson::Value& object, const std::string& key) {
    // RapidJSON asserts when FindMember is called on a value that is not an object, so arrays and
    // scalars are turned away first.
    if (!object.IsObject()) {
        return nullptr;
    }
    // StringRef borrows the bytes of key without copying, which is fine because name does not
    // outlive this call. Passing the size makes the comparison cover the whole key, even past a
    // NUL.
    rapidjson::Value name(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size())));
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

int Vesk_Helper::json_readInt(const rapidjson::Value& object, const std::string& key, int defaultValue) {
    const rapidjson::Value* v = member(object, key);
    // A missing key and a value of the wrong type end the same way: with a default of 1, both {}
    // and {"a":"5"} give 1 for "a".
    return v ? json_getInt(*v, defaultValue) : defaultValue;
}

bool Vesk_Helper::json_readBool(const rapidjson::Value& object, const std::string& key, bool defaultValue) {
    const rapidjson::Value* v = member(object, key);
    return v ? json_getBool(*v, defaultValue) : defaultValue;
}

std::string Vesk_Helper::json_readString(const rapidjson::Value& object, const std::string& key,
                                         const std::string& defaultValue) {
    const rapidjson::Value* v = member(object, key);
    // A member that is present but empty gives "", not the default.
    return v ? json_getString(*v, defaultValue) : defaultValue;
}

float Vesk_Helper::json_readFloat(const rapidjson::Value& object, const std::string& key, float defaultValue) {
    const rapidjson::Value* v = member(object, key);
    return v ? json_getFloat(*v, defaultValue) : defaultValue;
}
