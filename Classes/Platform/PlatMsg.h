#pragma once
// The numbered text messages between the game and the platform side.

#include <functional>
#include <string>

// Sends one message to the platform side; no answer is awaited.
void plat_msg_to_plat(int id, const std::string& payload);
// The answers the native entry does not handle itself. Message 1 (the
// platform's start-up message) fills the application's and the device's
// information records.
void plat_msg_to_game(int id, const std::string& payload);

// Message 13: cancels every pending local notification.
void plat_RemoveLocalNofification();
// Message 12: schedules a local notification after delaySeconds.
void plat_AddLocalNotification(const std::string& id, const std::string& body, long delaySeconds,
                               const std::string& type);

// Where plat_msg_to_plat delivers: the host installs the platform's
// transport (the JNI call on Android, the in-process platform stand-in on
// the desktop); tests install a recorder. Without one, messages are
// dropped with a log line. Returns the previous sender.
using PlatMsgSender = std::function<void(int id, const std::string& payload)>;
PlatMsgSender plat_setMessageSender(PlatMsgSender sender);
