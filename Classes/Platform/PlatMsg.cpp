/*
 * Carries texts over JNI to two static Java methods and holds the small state that the answers
 * fill in. The request functions build a payload as plain text, a joined list or JSON and send it
 * under its number through plat_msg_to_plat. They ignore its result, so a request that was not
 * delivered shows only by its missing answer. The state is plain statics without a lock, which is
 * why senders and setters have to share one thread.
 */
#include "Platform/PlatMsg.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Platform/PlatJsonWriter.h"
#include "Vesk/Vesk_Helper.h"
#include "net/JniHelper.h"

namespace {

// The class names, method names and signatures must match the Java side exactly, or the lookup
// fails and nothing is sent.
const char* const kDispatcherClass = "com/quillmoor/game/GameDispatcher";
const char* const kPostMsgFromC = "postMsgFromC";
const char* const kPostMsgFromCSignature = "(Ljava/lang/String;Ljava/lang/String;)V";
const char* const kConfigClass = "com/quillmoor/game/GameConfig";
const char* const kConfigFromGame = "configFromGame";
const char* const kConfigFromGameSignature = "(Ljava/lang/String;)V";

// These numbers are agreed with the platform side. 16, 33, 35, 36 and 37 are also the ids under
// which plat_onMessageFromPlat takes answers, so a change here must be made there too.
constexpr int kMsgMail = 3;
constexpr int kMsgAddLocalNotification = 12;
constexpr int kMsgRemoveLocalNotifications = 13;
constexpr int kMsgRate = 15;
constexpr int kMsgPurchase = 16;
constexpr int kMsgLogin = 33;
constexpr int kMsgLogout = 34;
constexpr int kMsgFriends = 35;
constexpr int kMsgInvitableFriends = 36;
constexpr int kMsgInvite = 37;

// The bridge state: created empty at load time, kept for the process.
std::string s_sUUID;
// plat_GetUserData gives out this object's address: the pointer stays good, but its contents
// change with each login and logout.
SocialUserData s_userData;
bool s_bAuthorized = false;

}  // namespace

bool plat_msg_to_plat(int id, const std::string& payload) {
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, kDispatcherClass, kPostMsgFromC, kPostMsgFromCSignature)) {
        return false;
    }
    jstring idText = eng::JniHelper::newStringUTF8(info.env, std::to_string(id));
    // Made only when the id text succeeded, so a non-null payloadText means that both strings
    // exist.
    jstring payloadText = idText != nullptr ? eng::JniHelper::newStringUTF8(info.env, payload) : nullptr;
    bool sent = false;
    if (payloadText != nullptr) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, idText, payloadText);
        sent = !eng::JniHelper::clearPendingException(info.env, "GameDispatcher.postMsgFromC");
    }
    // JNI frees local references by itself only when native code returns to Java; in a
    // long-running native loop they would pile up until the table is full.
    for (jobject local :
         {static_cast<jobject>(idText), static_cast<jobject>(payloadText), static_cast<jobject>(info.classID)}) {
        if (local != nullptr) {
            info.env->DeleteLocalRef(local);
        }
    }
    return sent;
}

bool plat_config_to_plat(const std::string& text) {
    eng::JniMethodInfo info;
    if (!eng::JniHelper::getStaticMethodInfo(info, kConfigClass, kConfigFromGame, kConfigFromGameSignature)) {
        return false;
    }
    // newStringUTF8 clears what making the string raised and gives null.
    jstring configText = eng::JniHelper::newStringUTF8(info.env, text);
    bool sent = false;
    if (configText != nullptr) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, configText);
        sent = !eng::JniHelper::clearPendingException(info.env, "GameConfig.configFromGame");
        info.env->DeleteLocalRef(configText);
    }
    info.env->DeleteLocalRef(info.classID);
    return sent;
}

int plat_parseMessageId(const std::string& idText) {
    // strtol sets errno only on failure, so an old ERANGE left here would reject a good number.
    errno = 0;
    const long value = std::strtol(idText.c_str(), nullptr, 10);
    // Where long has 64 bits, 4294967329 fits it but would be cut to 33 by the cast and be taken
    // for a login answer; the INT_MAX test turns it into 0.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        return 0;
    }
    return static_cast<int>(value);
}

bool plat_IsServiceAuthorized(int /*service*/) { return s_bAuthorized; }

void plat_LoginToService(int /*service*/) { plat_msg_to_plat(kMsgLogin, ""); }

void plat_LogoutSocialService(int /*service*/) {
    // Emptied at once, without waiting for the platform. The authorized flag is not touched here:
    // it changes with message 32, and until then a caller may see the flag on with an empty
    // record.
    plat_clearUserData();
    plat_msg_to_plat(kMsgLogout, "");
}

SocialUserData* plat_GetUserData(int /*service*/) { return &s_userData; }

void plat_GetFriendList(int /*service*/, bool invitable) {
    plat_msg_to_plat(invitable ? kMsgInvitableFriends : kMsgFriends, "");
}

void plat_InviteFriends(int /*service*/, const std::vector<std::string>& ids, const std::string& inviteText) {
    PlatJsonWriter json;
    json.beginObject()
        .textMember("inviteInfo", inviteText)
        .textMember("friends", Vesk_Helper::string_join(ids, ","))
        .endObject();
    plat_msg_to_plat(kMsgInvite, json.str());
}

void plat_PayToBuyCoin(const std::string& json) { plat_msg_to_plat(kMsgPurchase, json); }

void plat_rateApp() { plat_msg_to_plat(kMsgRate, "1"); }

void plat_MailToSupport(const std::string& subject, const std::string& body, const std::string& address) {
    plat_msg_to_plat(kMsgMail, subject + "@_@" + body + "@_@" + address);
}

bool plat_DeviceOrientation() { return true; }

std::string plat_getUUID() { return s_sUUID; }

void plat_RemoveLocalNofification() { plat_msg_to_plat(kMsgRemoveLocalNotifications, ""); }

void plat_AddLocalNotification(const std::string& id, const std::string& body, long delaySeconds,
                               const std::string& type) {
    PlatJsonWriter json;
    json.beginObject()
        .textMember("id", id)
        .textMember("body", body)
        .intMember("time", delaySeconds)
        .textMember("type", type)
        .endObject();
    plat_msg_to_plat(kMsgAddLocalNotification, json.str());
}

void plat_setAuthorized(bool authorized) { s_bAuthorized = authorized; }

void plat_setUUID(const std::string& uuid) { s_sUUID = uuid; }

void plat_setUserData(const SocialUserData& user) { s_userData = user; }

void plat_clearUserData() { s_userData = SocialUserData(); }
