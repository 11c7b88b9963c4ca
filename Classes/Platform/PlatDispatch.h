#pragma once
// The platform side's answers, as the native entry hands them to the main
// thread (one after the other, in arrival order): the bridge state, the
// social and store answers for SDKManager and the economy, and the rest
// through plat_msg_to_game.

#include <string>

// Main thread: one message from the platform side. The id is the number at
// the start of its text (plat_parseMessageId).
void plat_onMessageFromPlat(const std::string& idText, const std::string& payload);

// The answers the entry does not handle itself: 1 (application and device
// information), 38, 39, 41 (deferred "mac_notify_" notifications), 42 (ad
// ready), 50 (Google), 90 (system service). Every other id is ignored.
void plat_msg_to_game(int id, const std::string& payload);

// Installs (removes) plat_onMessageFromPlat as the handler of the engine's
// Java message router.
void plat_installMessageHandler();
void plat_removeMessageHandler();
