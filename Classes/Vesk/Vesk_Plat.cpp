/*
 * Turns calls into numbered messages to the platform and routes a system-service answer back to
 * one stored callback. That slot is shared by all services, so register the callback before
 * sending the request: a later registration replaces a waiting one, and an answer that finds the
 * slot empty is only logged.
 */
#include "Vesk/Vesk_Plat.h"

#include <utility>

#include "Platform/PlatJsonWriter.h"
#include "Platform/PlatMsg.h"
#include "base/Log.h"

namespace {

constexpr int kMsgShowUrl = 2;
constexpr int kMsgLogEvent = 8;
constexpr int kMsgSystemService = 90;

Vesk_Plat::SystemServiceCallback s_cbSystemService;

}  // namespace

void Vesk_Plat::showUrl(const char* url) { plat_msg_to_plat(kMsgShowUrl, url != nullptr ? url : ""); }

std::string Vesk_Plat::getUUID() { return plat_getUUID(); }

void Vesk_Plat::logEvent(const std::string& text) { plat_msg_to_plat(kMsgLogEvent, text); }

void Vesk_Plat::setCallback_system_service(SystemServiceCallback callback) { s_cbSystemService = std::move(callback); }

void Vesk_Plat::os_system_service(const std::string& func, const std::map<std::string, std::string>& info) {
    PlatJsonWriter json;
    // For func "f" and one entry k = v the text is {"func":"f","info":{"k":"v"}}; the two
    // endObject calls below close "info" and then the outer object.
    json.beginObject().textMember("func", func).key("info").beginObject();
    for (const auto& entry : info) {
        json.textMember(entry.first, entry.second);
    }
    json.endObject().endObject();
    plat_msg_to_plat(kMsgSystemService, json.str());
}

void Vesk_Plat::os_system_service_getIpByHostname(const std::string& host) {
    os_system_service("getIpByHostname", {{"hostname", host}});
}

void Vesk_Plat::setGameUserInfo(const std::string& /*info*/) {}

void Vesk_Plat::callback_system_service(const std::string& func, const std::string& answer) {
    if (!s_cbSystemService) {
        ENG_LOG("system service answer [%s] dropped: nothing waits for it", func.c_str());
        return;
    }
    // Emptying the slot before the call lets the callback register its successor; clearing
    // afterwards would wipe that out.
    SystemServiceCallback callback = std::move(s_cbSystemService);
    s_cbSystemService = nullptr;
    callback(func, answer);
}
