// The JSON readers over arbitrary bytes, all through the engine's bounded
// parse: the parse itself (what it accepts is never nested past the limit
// and writes back to the same document), the game's helper, the platform's
// start-up message (message 1), the framework configuration and a
// language file.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/PlatDispatch.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Json.h"

namespace {

using fuzz::check;

// The deepest nesting of objects and arrays, counted without recursion.
unsigned depthOf(const rapidjson::Value& root) {
    unsigned deepest = 0;
    std::vector<std::pair<const rapidjson::Value*, unsigned>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, above] = pending.back();
        pending.pop_back();
        if (value->IsObject()) {
            deepest = std::max(deepest, above + 1);
            for (const auto& member : value->GetObject()) pending.emplace_back(&member.value, above + 1);
        } else if (value->IsArray()) {
            deepest = std::max(deepest, above + 1);
            for (const auto& element : value->GetArray()) pending.emplace_back(&element, above + 1);
        }
    }
    return deepest;
}

void checkParse(const std::string& text, const rapidjson::Document& doc, const eng::Json::Result& parsed) {
    if (!parsed) {
        check(doc.IsNull(), "a failed parse leaves a null document");
        check(parsed.offset <= text.size(), "the error offset is inside the text");
        check(*parsed.message() != '\0', "a failed parse says why");
        return;
    }
    check(depthOf(doc) <= eng::Json::kMaxDepth, "an accepted document is within the nesting limit");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    check(doc.Accept(writer), "an accepted document can be written");
    // Compared as written texts: a document may hold a name twice, which
    // RapidJSON's own comparison does not allow for.
    rapidjson::Document again;
    check(static_cast<bool>(eng::Json::parse(buffer.GetString(), buffer.GetSize(), again)),
          "the written document reads again");
    rapidjson::StringBuffer rewritten;
    rapidjson::Writer<rapidjson::StringBuffer> rewriter(rewritten);
    check(again.Accept(rewriter), "the document read again can be written");
    check(std::string(rewritten.GetString(), rewritten.GetSize()) == std::string(buffer.GetString(), buffer.GetSize()),
          "the written document reads back to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratchFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);

    rapidjson::Document doc;
    const eng::Json::Result parsed = eng::Json::parse(text, doc);
    checkParse(text, doc, parsed);
    const bool objectOrArray = parsed && (doc.IsObject() || doc.IsArray());

    rapidjson::Document helperDoc;
    check(Vesk_Helper::json_readFromString(text, helperDoc) == objectOrArray,
          "the game's helper accepts exactly the objects and arrays");

    // Message 1 fills the application's information from the same reads.
    Vesk_App* app = Vesk_App::getInstance();
    app->m_appInfo.m_sVersion = "unset";
    plat_msg_to_game(1, text);
    if (objectOrArray && doc.IsObject()) {
        check(app->m_appInfo.m_sVersion == Vesk_Helper::json_readString(helperDoc, "version", ""),
              "message 1 stores the version it holds");
    } else {
        check(app->m_appInfo.m_sVersion == "unset", "a message 1 that is not an object changes nothing");
    }

    fuzz::writeFile(folder + "vesk.cfg", text.data(), text.size());
    Abs_Vesk_GameModel model;
    check(model.onVeskCfg("vesk.cfg") == (parsed && doc.IsObject()), "vesk.cfg is read when it is an object");
    check(model.m_nDesignWidth != 0 && model.m_nDesignHeight != 0 && model.m_nFps != 0,
          "no dimension or frame rate of 0 is taken");

    fuzz::writeFile(folder + "lng_en_or_str.json", text.data(), text.size());
    model.setLocalLang("en");
    rapidjson::Document language;
    check(model.loadLanguageRes("str.json", language, true) == objectOrArray,
          "a language file is read when it is an object or an array");
    model.loadConfig("lng_en_or_str.json", false);
    return 0;
}
