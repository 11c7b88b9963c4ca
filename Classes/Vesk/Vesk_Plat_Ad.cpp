/*
 * Sends show and hide commands to the platform as JSON, and remembers the last readiness reported
 * for each ad platform. The reports come in through setAdReadyStatus, and getAdReadyStatus answers
 * from that table alone without sending anything.
 */
#include "Vesk/Vesk_Plat_Ad.h"

#include <map>

#include "Platform/PlatJsonWriter.h"
#include "Platform/PlatMsg.h"
#include "Vesk/Vesk_Helper.h"

namespace {

constexpr int kMsgAd = 40;
constexpr int kMsgAdReady = 42;

std::map<std::string, bool> s_mapAdReady;

void s_sendAd(const char* action, int type, const std::string& plat) {
    PlatJsonWriter json;
    json.beginObject().textMember("action", action).intMember("type", type).textMember("plat", plat).endObject();
    plat_msg_to_plat(kMsgAd, json.str());
}

}  // namespace

void Vesk_Plat_Ad::showAd(int type, const std::string& plat) { s_sendAd("show", type, plat); }

void Vesk_Plat_Ad::hideAd() { s_sendAd("hide", 0, ""); }

void Vesk_Plat_Ad::postAdReadyStatus(int /*type*/, const std::vector<std::string>& plats) {
    plat_msg_to_plat(kMsgAdReady, Vesk_Helper::string_join(plats, ","));
}

// One ready platform is enough: with a = false and b = true stored, the list a, b gives true and
// the list a, c gives false. An empty list gives false.
bool Vesk_Plat_Ad::getAdReadyStatus(int /*type*/, const std::vector<std::string>& plats) {
    for (const std::string& plat : plats) {
        // find is used because operator[] would add an entry for each name asked about.
        const auto found = s_mapAdReady.find(plat);
        if (found != s_mapAdReady.end() && found->second) {
            return true;
        }
    }
    return false;
}

void Vesk_Plat_Ad::setAdReadyStatus(int /*kind*/, const std::string& plat, bool ready) {
    if (!plat.empty()) {
        s_mapAdReady[plat] = ready;
    }
}
