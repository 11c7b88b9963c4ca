/*
 * Builds analytics reports in a shared envelope and sends each as one message. s_begin leaves two
 * objects open, the caller adds its members to the inner one, and s_send closes both and sends, so
 * every s_begin must be paired with one s_send on the same writer.
 */
#include "Vesk/Vesk_Plat_Analytics.h"

#include "Platform/PlatJsonWriter.h"
#include "Platform/PlatMsg.h"

namespace {

constexpr int kMsgAnalytics = 70;

// Writes the envelope up to the opened "info" object.
void s_begin(PlatJsonWriter& json, const char* func) {
    json.beginObject().textMember("plugintype", "analytics").textMember("func", func).key("info").beginObject();
}

void s_send(PlatJsonWriter& json) {
    json.endObject().endObject();
    plat_msg_to_plat(kMsgAnalytics, json.str());
}

// s_level("finish", 7) sends
// {"plugintype":"analytics","func":"onLevel","info":{"op":"finish","lvl":7}}.
void s_level(const char* op, int level) {
    PlatJsonWriter json;
    s_begin(json, "onLevel");
    json.textMember("op", op).intMember("lvl", level);
    s_send(json);
}

}  // namespace

void Vesk_Plat_Analytics::onLevel_begin(int level) { s_level("entry", level); }

void Vesk_Plat_Analytics::onLevel_finish(int level) { s_level("finish", level); }

void Vesk_Plat_Analytics::onLevel_fail(int level, const std::string& /*reason*/) { s_level("fail", level); }

void Vesk_Plat_Analytics::onPay(double gameCoins, double money, int channel) {
    PlatJsonWriter json;
    s_begin(json, "onPay");
    json.numberMember("gameCoins", gameCoins).numberMember("money", money).intMember("channel", channel);
    s_send(json);
}
