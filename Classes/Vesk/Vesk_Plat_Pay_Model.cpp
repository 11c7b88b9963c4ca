/*
 * Provides the payment facade's single model and the JSON helpers its request and response records
 * parse with.
 */
#include "Vesk/Vesk_Plat_Pay_Model.h"

#include "base/Json.h"
#include "base/Log.h"

Vesk_Plat_Pay_Model& Vesk_Plat_Pay_Model::instance() {
    // Created on the first call and never deleted, so it stays usable while other statics are
    // destroyed at exit.
    static Vesk_Plat_Pay_Model* s_model = new Vesk_Plat_Pay_Model();
    return *s_model;
}

bool Vesk_Plat_Pay_Model::parseRecord(const std::string& text, rapidjson::Document& document) {
    const eng::Json::Result parsed = eng::Json::parse(text, document);
    if (!parsed) {
        ENG_LOG("parse json string[%s] GetParseError %s\n", text.c_str(), parsed.message());
        return false;
    }
    return true;
}

int32_t Vesk_Plat_Pay_Model::readLow32(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return 0;
    }
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsInt64()) {
        return 0;
    }
    // The unsigned steps keep the bit pattern: 4294967297 gives 1 and 4294967295 gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(found->value.GetInt64()) & 0xFFFFFFFFu));
}
