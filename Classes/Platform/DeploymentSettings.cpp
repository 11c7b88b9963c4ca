/*
 * Reads the deployment's JSON file into memory and answers each channel's host, application id and
 * key from there. reload() empties the old settings before it looks for the file, so after a
 * missing or malformed file the getters give empty texts and Channel::complete() is false. The
 * single instance loads itself when it is made, so getInstance() needs no further set-up call.
 */
#include "Platform/DeploymentSettings.h"

#include <rapidjson/document.h>

#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

const char* const DeploymentSettings::kFileName = "deployment.json";

namespace {

// The text of a setting; empty (one log line naming the setting) when it
// holds a control character.
std::string s_setting(const rapidjson::Value& object, const char* key, const std::string& where) {
    std::string value = Vesk_Helper::json_readString(object, key, "");
    // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and be
    // refused as below 0x20.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F) {
            ENG_LOG("deployment setting %s%s refused: it holds a control character", where.c_str(), key);
            return std::string();
        }
    }
    return value;
}

// Falls back to one shared empty object when the parent is no object, the key is absent or the
// value has another type, so lookups can be chained unchecked. It is static because a reference to
// it is returned.
const rapidjson::Value& s_object(const rapidjson::Value& parent, const char* key) {
    static const rapidjson::Value s_none(rapidjson::kObjectType);
    if (!parent.IsObject()) {
        return s_none;
    }
    const auto found = parent.FindMember(key);
    return found != parent.MemberEnd() && found->value.IsObject() ? found->value : s_none;
}

DeploymentSettings* s_instance = nullptr;

}  // namespace

DeploymentSettings* DeploymentSettings::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new DeploymentSettings();
    }
    return s_instance;
}

void DeploymentSettings::releaseInstance() {
    delete s_instance;
    s_instance = nullptr;
}

DeploymentSettings::DeploymentSettings() { reload(); }

void DeploymentSettings::reload() {
    m_mChannels.clear();
    m_sSupportAddress.clear();

    auto* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(kFileName)) {
        ENG_LOG("no %s: the game runs without a backend", kFileName);
        return;
    }
    rapidjson::Document document;
    if (!Vesk_Helper::json_readFromString(files->getStringFromFile(kFileName), document) || !document.IsObject()) {
        ENG_LOG("%s is not a settings object: the game runs without a backend", kFileName);
        return;
    }
    const rapidjson::Value& backend = s_object(document, "backend");
    const std::string firstHost = s_setting(backend, "firstHost", "backend.");
    const std::string secondHost = s_setting(backend, "secondHost", "backend.");
    const rapidjson::Value& channels = s_object(backend, "channels");
    for (int channel : {0, 10, 11}) {
        const std::string name = std::to_string(channel);
        const rapidjson::Value& entry = s_object(channels, name.c_str());
        const std::string where = "backend.channels." + name + ".";
        // Stored even when incomplete, so users must ask complete(). Channels 10 and 11 share
        // secondHost; a bad id on channel 10 is logged as backend.channels.10.appId.
        m_mChannels[channel] = Channel{channel == 0 ? firstHost : secondHost, s_setting(entry, "appId", where),
                                       s_setting(entry, "apiKey", where)};
    }
    m_sSupportAddress = s_setting(document, "supportAddress", "");
}

// Gives a copy, which stays valid after reload() or releaseInstance().
DeploymentSettings::Channel DeploymentSettings::getChannel(int channel) const {
    const auto found = m_mChannels.find(channel);
    return found != m_mChannels.end() ? found->second : Channel();
}
