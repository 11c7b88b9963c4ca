#include "Platform/PlatMsg.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "net/JavaMessageRouter.h"
#include "net/JniHelper.h"

namespace {

const char* const kDispatcherClass = "com/quillmoor/game/GameDispatcher";
const char* const kPostMsgFromC = "postMsgFromC";
const char* const kPostMsgFromCSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

// Platform messages of the start-up exchange.
constexpr int kMsgAppInfo = 1;
constexpr int kMsgAddLocalNotification = 12;
constexpr int kMsgRemoveLocalNotifications = 13;

void s_storeAppInfo(const std::string& payload) {
    rapidjson::Document document;
    if (!Vesk_Helper::json_readFromString(payload, document) || !document.IsObject()) {
        return;
    }
    Vesk_App* app = Vesk_App::getInstance();
    if (app == nullptr) {
        return;
    }
    const auto text = [&document](const char* key) { return Vesk_Helper::json_readString(document, key, ""); };
    app->m_appInfo.m_sVersion = text("version");
    app->m_appInfo.m_sAppName = text("app_name");
    app->m_deviceInfo.m_sOsVersion = text("phoneVersion");
    app->m_deviceInfo.m_sDeviceName = text("deviceName");
    app->m_deviceInfo.m_sDeviceModel = text("phoneModel");
    app->m_appInfo.m_sChannel = text("app_channel");
    app->m_appInfo.m_sDownloadUrl = text("app_dl_url");
}

}  // namespace

bool plat_msg_to_plat(int id, const std::string& payload) {
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, kDispatcherClass, kPostMsgFromC, kPostMsgFromCSignature)) {
        return false;
    }
    jstring idText = eng::JniHelper::newStringUTF8(info.env, std::to_string(id));
    jstring payloadText = idText != nullptr ? eng::JniHelper::newStringUTF8(info.env, payload) : nullptr;
    bool sent = false;
    if (payloadText != nullptr) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, idText, payloadText);
        sent = !eng::JniHelper::clearPendingException(info.env, "GameDispatcher.postMsgFromC");
    }
    for (jobject local :
         {static_cast<jobject>(idText), static_cast<jobject>(payloadText), static_cast<jobject>(info.classID)}) {
        if (local != nullptr) {
            info.env->DeleteLocalRef(local);
        }
    }
    return sent;
}

int plat_parseMessageId(const std::string& idText) {
    errno = 0;
    const long value = std::strtol(idText.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        return 0;
    }
    return static_cast<int>(value);
}

void plat_installMessageHandler() {
    eng::JavaMessageRouter::setHandler(
        [](const std::string& id, const std::string& payload) { plat_msg_to_game(plat_parseMessageId(id), payload); });
}

void plat_msg_to_game(int id, const std::string& payload) {
    if (id == kMsgAppInfo) {
        s_storeAppInfo(payload);
    }
}

void plat_RemoveLocalNofification() { plat_msg_to_plat(kMsgRemoveLocalNotifications, ""); }

void plat_AddLocalNotification(const std::string& id, const std::string& body, long delaySeconds,
                               const std::string& type) {
    // The texts are escaped, so a quote in a language string cannot break
    // the object the platform side parses.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("id");
    writer.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    writer.Key("body");
    writer.String(body.c_str(), static_cast<rapidjson::SizeType>(body.size()));
    writer.Key("time");
    writer.Int64(delaySeconds);
    writer.Key("type");
    writer.String(type.c_str(), static_cast<rapidjson::SizeType>(type.size()));
    writer.EndObject();
    plat_msg_to_plat(kMsgAddLocalNotification, std::string(buffer.GetString(), buffer.GetSize()));
}

void plat_removeMessageHandler() { eng::JavaMessageRouter::setHandler(nullptr); }
