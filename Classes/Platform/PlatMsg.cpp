#include "Platform/PlatMsg.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

PlatMsgSender& s_sender()
{
    static PlatMsgSender sender;
    return sender;
}

// Platform messages of the start-up exchange.
constexpr int kMsgAppInfo = 1;
constexpr int kMsgAddLocalNotification = 12;
constexpr int kMsgRemoveLocalNotifications = 13;

void s_storeAppInfo(const std::string& payload)
{
    rapidjson::Document document;
    if (!Vesk_Helper::json_readFromString(payload, document) || !document.IsObject()) {
        return;
    }
    Vesk_App* app = Vesk_App::getInstance();
    if (app == nullptr) {
        return;
    }
    const auto text = [&document](const char* key) {
        return Vesk_Helper::json_readString(document, key, "");
    };
    app->m_appInfo.m_sVersion = text("version");
    app->m_appInfo.m_sAppName = text("app_name");
    app->m_deviceInfo.m_sOsVersion = text("phoneVersion");
    app->m_deviceInfo.m_sDeviceName = text("deviceName");
    app->m_deviceInfo.m_sDeviceModel = text("phoneModel");
    app->m_appInfo.m_sChannel = text("app_channel");
    app->m_appInfo.m_sDownloadUrl = text("app_dl_url");
}

}  // namespace

PlatMsgSender plat_setMessageSender(PlatMsgSender sender)
{
    PlatMsgSender previous = std::move(s_sender());
    s_sender() = std::move(sender);
    return previous;
}

void plat_msg_to_plat(int id, const std::string& payload)
{
    if (!s_sender()) {
        ENG_LOG_TAG("plat", "no platform channel, message %d dropped", id);
        return;
    }
    s_sender()(id, payload);
}

void plat_msg_to_game(int id, const std::string& payload)
{
    if (id == kMsgAppInfo) {
        s_storeAppInfo(payload);
    }
}

void plat_RemoveLocalNofification()
{
    plat_msg_to_plat(kMsgRemoveLocalNotifications, "");
}

void plat_AddLocalNotification(const std::string& id, const std::string& body, long delaySeconds,
                               const std::string& type)
{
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
