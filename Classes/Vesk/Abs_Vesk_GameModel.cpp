/*
 * Loads the game's settings, picks the language and keeps the texts and config values that the
 * game looks up by key. loadGameCfg runs the start-up path: onVeskCfg fills the settings and the
 * list of supported languages, the device language is matched against that list, and the strings
 * of the chosen language are read. loadConfig feeds a separate key-value table from JSON or plist
 * files. The JSON files go through one reader that logs its failures, and a failed load leaves the
 * values already held in place.
 */
#include "Vesk/Abs_Vesk_GameModel.h"

#include <utility>

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_Language.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Check.h"
#include "base/Json.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/PlistReader.h"

namespace {

const char* const kVeskCfg = "vesk.cfg";

// Reads a whole JSON resource through the search paths. A missing file or
// a parse error gives false and exactly one log line, `failure` followed by
// the reason; the file's text itself is never logged.
bool s_readJsonResource(const std::string& path, rapidjson::Document& document, const char* failure) {
    auto* files = eng::FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        ENG_LOG("%s not find file[%s]", failure, path.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(path);
    const eng::Json::Result parsed = eng::Json::parse(text, document);
    // A file whose top level is a bare number, string or other scalar is refused as well. An array
    // passes, so callers that need an object still check for one.
    if (!parsed || !(document.IsObject() || document.IsArray())) {
        ENG_LOG("%s parse json file[%s] error %d at %u", failure, path.c_str(), static_cast<int>(parsed.code),
                static_cast<unsigned>(parsed.offset));
        return false;
    }
    return true;
}

// A dimension or a frame rate of 0 would divide by zero later on: keep the
// current value (the default) and say so.
void s_readNonZero(const rapidjson::Value& design, const char* key, uint16_t& field) {
    // The value is cut to 16 bits before the zero test, because that is what the field can hold:
    // 65536 becomes 0 and is refused, while 65537 becomes 1. When the key is absent the current
    // value serves as the fallback.
    const auto value =
        static_cast<uint16_t>(static_cast<unsigned>(Vesk_Helper::json_readInt(design, key, field)) & 0xFFFFu);
    if (value == 0) {
        ENG_LOG("vesk.cfg design %s is 0, keeping %d", key, static_cast<int>(field));
        return;
    }
    field = value;
}

// Declared ahead because s_toValue and s_pushValueMap call each other for nested objects.
void s_pushValueMap(Vesk_ValueMap& out, const rapidjson::Value& object);

eng::Value s_toValue(const rapidjson::Value& json) {
    if (json.IsObject()) {
        Vesk_ValueMap map;
        s_pushValueMap(map, json);
        return eng::Value(std::move(map));
    }
    if (json.IsArray()) {
        eng::ValueVector list;
        for (const auto& element : json.GetArray()) {
            // A null element keeps its place as an empty value, so the indexes of later elements
            // do not shift. In an object a null member is dropped instead.
            list.push_back(element.IsNull() ? eng::Value() : s_toValue(element));
        }
        return eng::Value(std::move(list));
    }
    // The tests run from narrow to wide, since IsNumber is also true for integers and would turn
    // them all into doubles.
    if (json.IsInt()) {
        return eng::Value(json.GetInt());
    }
    if (json.IsInt64()) {
        // Outside the 32-bit range: the low 32 bits.
        return eng::Value(static_cast<int>(static_cast<uint32_t>(json.GetInt64() & 0xFFFFFFFF)));
    }
    if (json.IsNumber()) {
        return eng::Value(json.GetDouble());
    }
    if (json.IsBool()) {
        return eng::Value(json.GetBool());
    }
    if (json.IsString()) {
        return eng::Value(std::string(json.GetString(), json.GetStringLength()));
    }
    // Reached for null, which becomes an empty value.
    return eng::Value();
}

void s_pushValueMap(Vesk_ValueMap& out, const rapidjson::Value& object) {
    for (const auto& member : object.GetObject()) {
        if (member.value.IsNull()) {
            continue;
        }
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        out.emplace(name, s_toValue(member.value));  // the first entry of a name stays
    }
}

}  // namespace

Abs_Vesk_GameModel::Abs_Vesk_GameModel() = default;

Abs_Vesk_GameModel::~Abs_Vesk_GameModel() = default;

bool Abs_Vesk_GameModel::onLoadCfg(const std::string& /*name*/) { return true; }

void Abs_Vesk_GameModel::onLoadGameRecord() {}

void Abs_Vesk_GameModel::onSwitchLangeuage(const std::string& /*lang*/) {}

// Reads each section on its own: a section that is absent leaves its fields as they were, and so
// does a design or audio section that is not an object. False is returned only when the file does
// not load or its top level is not an object; a missing section still gives true.
bool Abs_Vesk_GameModel::onVeskCfg(const std::string& name) {
    rapidjson::Document document;
    if (!s_readJsonResource(name, document, "load game cfg failure!")) {
        return false;
    }
    if (!document.IsObject()) {
        ENG_LOG("load game cfg failure! file[%s] is not a JSON object", name.c_str());
        return false;
    }

    const auto design = document.FindMember("design");
    if (design != document.MemberEnd() && design->value.IsObject()) {
        const rapidjson::Value& d = design->value;
        s_readNonZero(d, "width", m_nDesignWidth);
        s_readNonZero(d, "height", m_nDesignHeight);
        // Read without the zero test of its neighbours, so 0 is a valid mode.
        m_nDesignMode =
            static_cast<uint16_t>(static_cast<unsigned>(Vesk_Helper::json_readInt(d, "mode", m_nDesignMode)) & 0xFFFFu);
        s_readNonZero(d, "fps", m_nFps);
        m_bDebug = Vesk_Helper::json_readBool(d, "debug", m_bDebug);
        m_bPhysicsWorld = Vesk_Helper::json_readBool(d, "isPhysicsWorld", m_bPhysicsWorld);
        ENG_LOG("load cfg %d %d ", static_cast<int>(m_nDesignWidth), static_cast<int>(m_nDesignHeight));
    }

    const auto audio = document.FindMember("audio");
    if (audio != document.MemberEnd() && audio->value.IsObject()) {
        const rapidjson::Value& a = audio->value;
        m_sAudioPath = Vesk_Helper::json_readString(a, "path", m_sAudioPath);
        m_sSoundExt = Vesk_Helper::json_readString(a, "sound", m_sSoundExt);
        m_sEffectExt = Vesk_Helper::json_readString(a, "effect", m_sEffectExt);
        m_fSoundVolume = Vesk_Helper::json_readFloat(a, "sound_volume", m_fSoundVolume);
        m_fEffectVolume = Vesk_Helper::json_readFloat(a, "effect_volume", m_fEffectVolume);
    }

    const auto gameCfg = document.FindMember("game_cfg");
    if (gameCfg != document.MemberEnd()) {
        m_sGameCfg = Vesk_Helper::json_getString(gameCfg->value, m_sGameCfg);
    }

    const auto lng = document.FindMember("lng");
    if (lng != document.MemberEnd()) {
        // The list is rebuilt whenever the member exists, so an "lng" that is not an array leaves
        // no supported language. Without the member the old list stays.
        m_vSupportLang.clear();
        if (lng->value.IsArray()) {
            for (const auto& element : lng->value.GetArray()) {
                const std::string code = Vesk_Helper::json_getString(element, "");
                const std::string base = getLanguageResPath("img", code, true);
                // A language counts as supported only when its files are there. For "en" these are
                // lng_en_or_img.plist, lng_en_or_img.png and lng_en_or_str.json.
                if (Vesk_IO::file_exists(base + ".plist") && Vesk_IO::file_exists(base + ".png") &&
                    Vesk_IO::file_exists(getLanguageResPath("str.json", code, true))) {
                    m_vSupportLang.push_back(code);
                }
            }
        }
    }

    const auto channel = document.FindMember("NetChannelID");
    if (channel != document.MemberEnd()) {
        std::string text = Vesk_Helper::json_getString(channel->value, "0");
        // Only the part before the first underscore is converted, so "12_3" gives channel 12.
        const auto underscore = text.find('_');
        if (underscore != std::string::npos) {
            text.erase(underscore);
        }
        m_nNetChannelID = Vesk_Helper::string_atoi(text, 0);
    }
    return true;
}

// The order matters: the settings supply the supported languages, the choice is stored as the
// local language, and the string file is then found through that stored language. The frame size
// is not used.
void Abs_Vesk_GameModel::loadGameCfg(int /*frameWidth*/, int /*frameHeight*/) {
    // The result is not looked at: if the file does not load, the work goes on with the settings
    // and languages already held.
    onVeskCfg(kVeskCfg);

    std::string lang = Vesk_Language::getCurrentLanguageCode();
    ENG_LOG("loadGameCfg1------------------------------------lang:%s", lang.c_str());
    // A plain "zh" does not tell the script, so the device country decides: HK and TW give
    // zh-Hant, CN gives zh-Hans. With another country it stays "zh" and has to be in the supported
    // list under that name.
    if (lang == "zh") {
        const std::string country = Vesk_Language::getDeviceCountryCode();
        if (country == "HK" || country == "TW") {
            lang = "zh-Hant";
        } else if (country == "CN") {
            lang = "zh-Hans";
        }
    }
    bool supported = false;
    for (const auto& code : m_vSupportLang) {
        if (code == lang) {
            supported = true;
            break;
        }
    }
    if (!supported) {
        // English is the fallback and is not itself checked against the list.
        lang = "en";
    }
    ENG_LOG("loadGameCfg2------------------------------------lang:%s", lang.c_str());
    setLocalLang(lang);

    rapidjson::Document document;
    // When the file does not load, the strings read earlier remain, because the table is cleared
    // only in readLanguageStrings.
    if (!loadLanguageRes("str.json", document, true)) {
        return;
    }
    readLanguageStrings(document);
}

// Expects sections that hold keys, each key with one text or an array of texts. The old table is
// cleared first, so strings of two languages never mix, and a document that is not an object
// leaves the table empty.
void Abs_Vesk_GameModel::readLanguageStrings(const rapidjson::Document& document) {
    m_map_StringRes.clear();
    if (!document.IsObject()) {
        ENG_LOG("load game lng failure! file[%s] is not a JSON object",
                getLanguageResPath("str.json", getLocalLang(), true).c_str());
        return;
    }
    for (const auto& section : document.GetObject()) {
        if (!section.value.IsObject()) {
            continue;
        }
        const std::string sectionName(section.name.GetString(), section.name.GetStringLength());
        for (const auto& key : section.value.GetObject()) {
            const std::string keyName(key.name.GetString(), key.name.GetStringLength());
            if (key.value.IsArray()) {
                // Each element is added under the same key; getStringRes later picks one of them
                // at random.
                for (const auto& element : key.value.GetArray()) {
                    addStringRes(sectionName, keyName, Vesk_Helper::json_getString(element, ""));
                }
            } else if (key.value.IsString()) {
                addStringRes(sectionName, keyName, Vesk_Helper::json_getString(key.value, ""));
            }
        }
    }
}

// Returns a reference into the table, or to `def` itself when the key is missing. A caller that
// keeps the reference must therefore keep `def` alive, and not pass a temporary.
const eng::Value& Abs_Vesk_GameModel::getValue(const std::string& key, const eng::Value& def) const {
    const auto found = m_map_Value.find(key);
    return found == m_map_Value.end() ? def : found->second;
}

// Overwrites an existing value, whereas addValueMap keeps the one that came first.
void Abs_Vesk_GameModel::setValue(const std::string& key, const eng::Value& value) { m_map_Value[key] = value; }

void Abs_Vesk_GameModel::loadConfig(const std::string& file, bool plist) {
    if (plist) {
        loadPlistConfig(file);
        return;
    }
    rapidjson::Document document;
    if (!s_readJsonResource(file, document, "load config failure!") || !document.IsObject()) {
        return;
    }
    // The file is converted into a map of its own first, so that addValueMap can check each key
    // against the values already held.
    Vesk_ValueMap values;
    s_pushValueMap(values, document);
    addValueMap(values);
}

void Abs_Vesk_GameModel::loadPlistConfig(const std::string& file) {
    const eng::ValueMap dict = eng::getValueMapFromFile(file);
    ENG_CHECK(!dict.empty(), "cannot create dictionary");
    const auto metadata = dict.find("metadata");
    // The file is accepted only with a "metadata" map whose "format" is 1; otherwise nothing from
    // it is added.
    bool valid = false;
    if (metadata != dict.end() && metadata->second.getType() == eng::Value::Type::MAP) {
        const eng::ValueMap& meta = metadata->second.asValueMap();
        const auto format = meta.find("format");
        valid = format != meta.end() && format->second.asInt() == 1;
    }
    if (!valid) {
        ENG_LOG("Invalid config format for file: %s", file.c_str());
        return;
    }
    const auto data = dict.find("data");
    if (data != dict.end() && data->second.getType() == eng::Value::Type::MAP) {
        addValueMap(data->second.asValueMap());
    } else {
        ENG_LOG("Expected 'data' dict, but not found. Config file: %s", file.c_str());
    }
}

// The first value of a key wins across files, so the order in which configs are loaded decides
// which one counts. A later duplicate is logged and skipped.
void Abs_Vesk_GameModel::addValueMap(const Vesk_ValueMap& values) {
    for (const auto& entry : values) {
        if (m_map_Value.count(entry.first) != 0) {
            ENG_LOG("Key already present. Ignoring '%s'", entry.first.c_str());
            continue;
        }
        m_map_Value.emplace(entry.first, entry.second);
    }
}

void Abs_Vesk_GameModel::setLocalLang(const std::string& lang) { m_sLocalLang = lang; }

std::string Abs_Vesk_GameModel::getLocalLang() const { return m_sLocalLang; }

// For the name "str.json" and the language "en" the packaged path is lng_en_or_str.json. The other
// form uses "_rw_" and goes through Vesk_IO::file_get_cfgPath.
std::string Abs_Vesk_GameModel::getLanguageResPath(const std::string& name, const std::string& lang,
                                                   bool packaged) const {
    if (packaged) {
        return "lng_" + lang + "_or_" + name;
    }
    return Vesk_IO::file_get_cfgPath("lng_" + lang + "_rw_" + name);
}

// Uses the current local language, so setLocalLang must have run before. Success means an object
// or an array was parsed, not that it has the layout the caller expects.
bool Abs_Vesk_GameModel::loadLanguageRes(const std::string& name, rapidjson::Document& document, bool packaged) {
    if (name.empty()) {
        ENG_LOG("load game lng failure!");
        return false;
    }
    return s_readJsonResource(getLanguageResPath(name, getLocalLang(), packaged), document, "load game lng failure!");
}

void Abs_Vesk_GameModel::addStringRes(const std::string& section, const std::string& key, const std::string& text) {
    if (section.empty() || key.empty()) {
        ENG_LOG("add string res fold or key is null");
        return;
    }
    std::string line = text;
    Vesk_Helper::string_replace(line, "\n", "\\n");
    // Appends, so adding the same key again makes one more variant and does not replace the text.
    // getStringRes must join section and key in the same way to find it.
    m_map_StringRes[section + key].push_back(line);
}

std::string Abs_Vesk_GameModel::getStringRes(const std::string& section, const std::string& key,
                                             const std::string& def) const {
    std::string result;
    if (!section.empty() && !key.empty()) {
        const auto found = m_map_StringRes.find(section + key);
        if (found != m_map_StringRes.end() && !found->second.empty()) {
            const auto& texts = found->second;
            // A single text is returned without drawing a number, so the random stream moves on
            // only for keys with several variants.
            if (texts.size() == 1) {
                result = texts.front();
            } else {
                // The upper bound is the last index: three texts give the range 0 to 2.
                const int index = Vesk_RandomStream::screens().nextInt(0, static_cast<int>(texts.size()) - 1);
                result = texts[static_cast<size_t>(index)];
            }
        }
    }
    // An empty text counts as missing. The result is then `def`, or the key itself when `def` is
    // empty too, so a missing "play" without a default shows as "play".
    if (!result.empty()) {
        return result;
    }
    return def.empty() ? key : def;
}
