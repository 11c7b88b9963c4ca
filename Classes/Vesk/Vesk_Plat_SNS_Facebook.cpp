/*
 * Sends like and share requests to the platform, with or without a screenshot. Both share methods
 * end in s_sendShare; the screenshot one gets there from the capture callback, so its message
 * depends on when the capture reports back.
 */
#include "Vesk/Vesk_Plat_SNS_Facebook.h"

#include "Platform/PlatJsonWriter.h"
#include "Platform/PlatMsg.h"
#include "base/Log.h"
#include "render/ScreenCapture.h"

namespace {

constexpr int kMsgLike = 38;
constexpr int kMsgShare = 39;
const char* const kShotFile = "shortCut.png";

// A null picture leaves out "img" and an empty list leaves out "to": title t, description d and
// recipients a, b without a picture give {"title":"t","description":"d","to":["a","b"]}.
void s_sendShare(const std::string& title, const std::string& description, const std::string* picture,
                 const std::vector<std::string>& to) {
    PlatJsonWriter json;
    json.beginObject().textMember("title", title).textMember("description", description);
    if (picture != nullptr) {
        json.textMember("img", *picture);
    }
    if (!to.empty()) {
        json.key("to").beginArray();
        for (const std::string& recipient : to) {
            json.text(recipient);
        }
        json.endArray();
    }
    json.endObject();
    plat_msg_to_plat(kMsgShare, json.str());
}

}  // namespace

void Vesk_Plat_SNS_Facebook::doAction_like() { plat_msg_to_plat(kMsgLike, ""); }

void Vesk_Plat_SNS_Facebook::doAction_share(const std::string& title, const std::string& description,
                                            const std::vector<std::string>& to) {
    s_sendShare(title, description, nullptr, to);
}

void Vesk_Plat_SNS_Facebook::doAction_shareshotscreen(const std::string& title, const std::string& description,
                                                      const std::vector<std::string>& to) {
    // The texts and recipients are captured by value because the callback may run after the
    // caller's own strings are gone.
    eng::utils::captureScreen(
        [title, description, to](bool ok, const std::string& path) {
            if (!ok) {
                ENG_LOG("screen capture for sharing failed; sharing without a picture");
            }
            // A failed capture still shares, only without "img". Passing the address of path is
            // enough, since s_sendShare copies the text into the JSON before it returns.
            s_sendShare(title, description, ok ? &path : nullptr, to);
        },
        kShotFile);
}
