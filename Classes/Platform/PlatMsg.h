#pragma once
// The numbered text messages from the game to the platform side, the small
// plat_ requests built on them, and the bridge's own state (device id,
// logged-in social user, social-login flag). Everything here runs on the
// main thread; the answers come back through the native entry's dispatch
// (PlatDispatch.h), which also keeps the state below up to date.

#include <string>
#include <vector>

#include "Platform/SocialUserData.h"

// Sends one message to the platform side (GameDispatcher.postMsgFromC); no
// answer is awaited. When the platform side cannot be reached the message
// is dropped. False when it was not delivered: the method is missing, or
// the Java handler threw (the exception is logged and cleared, so the next
// message goes through).
bool plat_msg_to_plat(int id, const std::string& payload);
// Hands one text to GameConfig.configFromGame; false as above.
bool plat_config_to_plat(const std::string& text);

// The id of a message text: the decimal number at its start (leading blanks
// and one sign allowed, anything after the digits ignored); 0 when the
// text does not start with a number or the number is out of range.
int plat_parseMessageId(const std::string& idText);

// ---- requests (the service argument is accepted and not used) ----
// Whether the platform reports a social login (message 32).
bool plat_IsServiceAuthorized(int service);
// Message 33, empty.
void plat_LoginToService(int service);
// Message 34, empty; forgets the logged-in user.
void plat_LogoutSocialService(int service);
// The logged-in user (never null; empty texts when there is none).
SocialUserData* plat_GetUserData(int service);
// Message 36 (friends who may be invited) or 35, empty.
void plat_GetFriendList(int service, bool invitable);
// Message 37: {"inviteInfo":text,"friends":"id1,id2,..."}.
void plat_InviteFriends(int service, const std::vector<std::string>& ids, const std::string& inviteText);
// Message 16 with the purchase JSON unchanged.
void plat_PayToBuyCoin(const std::string& json);
// Message 15, "1".
void plat_rateApp();
// Message 3: subject "@_@" body "@_@" address.
void plat_MailToSupport(const std::string& subject, const std::string& body, const std::string& address);
// Always true: the game runs in portrait.
bool plat_DeviceOrientation();
// The device id; empty until message 100 arrived.
std::string plat_getUUID();
// Message 13: cancels every pending local notification.
void plat_RemoveLocalNofification();
// Message 12: {"id":..,"body":..,"time":delaySeconds,"type":..}.
void plat_AddLocalNotification(const std::string& id, const std::string& body, long delaySeconds,
                               const std::string& type);

// ---- the bridge state, as the answers set it ----
void plat_setAuthorized(bool authorized);
void plat_setUUID(const std::string& uuid);
void plat_setUserData(const SocialUserData& user);
// Empties the user record (logout, failed login).
void plat_clearUserData();
