#pragma once
// The numbered text messages between the game and the platform side.

#include <string>

// Sends one message to the platform side (GameDispatcher.postMsgFromC); no
// answer is awaited. When the platform side cannot be reached the message
// is dropped. False when it was not delivered: the method is missing, or
// the Java handler threw (the exception is logged and cleared, so the next
// message goes through).
bool plat_msg_to_plat(int id, const std::string& payload);
// The answers the native entry does not handle itself. Message 1 (the
// platform's start-up message) fills the application's and the device's
// information records.
void plat_msg_to_game(int id, const std::string& payload);

// Message 13: cancels every pending local notification.
void plat_RemoveLocalNofification();
// Message 12: schedules a local notification after delaySeconds.
void plat_AddLocalNotification(const std::string& id, const std::string& body, long delaySeconds,
                               const std::string& type);

// Main thread: routes the platform's answers (handed over by the native
// entry) to plat_msg_to_game. The id is the decimal number at the start of
// its text (leading blanks and a sign allowed); a text without one is 0.
void plat_installMessageHandler();
void plat_removeMessageHandler();
int plat_parseMessageId(const std::string& idText);
