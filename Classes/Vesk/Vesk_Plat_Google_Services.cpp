/*
 * Packs an action name and one text into JSON and sends it to the platform; the class methods log
 * the call and then pass their own name on.
 */
#include "Vesk/Vesk_Plat_Google_Services.h"

#include "Platform/PlatJsonWriter.h"
#include "Platform/PlatMsg.h"
#include "base/Log.h"

namespace {

constexpr int kMsgGoogle = 50;

}  // namespace

void Vesk_Plat_Google_Services_doAction(const std::string& func, const std::string& info) {
    PlatJsonWriter json;
    // Here "info" is a plain text member, not a nested object: share("hi") sends
    // {"func":"share","info":"hi"}.
    json.beginObject().textMember("func", func).textMember("info", info).endObject();
    plat_msg_to_plat(kMsgGoogle, json.str());
}

void Vesk_Plat_Google_Services::plus() {
    ENG_LOG("Vesk_Plat_Google_Services::plus()");
    Vesk_Plat_Google_Services_doAction("plus", "");
}

void Vesk_Plat_Google_Services::share(const std::string& text) {
    ENG_LOG("Vesk_Plat_Google_Services::share()");
    Vesk_Plat_Google_Services_doAction("share", text);
}

void Vesk_Plat_Google_Services::follow(const std::string& text) {
    ENG_LOG("Vesk_Plat_Google_Services::follow()");
    Vesk_Plat_Google_Services_doAction("follow", text);
}
