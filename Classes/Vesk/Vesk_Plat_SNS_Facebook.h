#pragma once
// The social network's like and share on the platform side (messages 38
// and 39). The platform answers a share with message 39, posted as the
// deferred notification "mac_notify_Facebook_Share".

#include <string>
#include <vector>

class Vesk_Plat_SNS_Facebook {
public:
    Vesk_Plat_SNS_Facebook() = delete;

    // Message 38, empty.
    static void doAction_like();
    // Message 39: {"title":..,"description":..[,"to":[recipients in order]]};
    // "to" only for a non-empty list.
    static void doAction_share(const std::string& title, const std::string& description,
                               const std::vector<std::string>& to);
    // Captures the screen into "shortCut.png" in the writable directory;
    // when the capture reports back (main thread, after the next draw) sends
    // message 39 with "title", "description", "img" (the picture's full
    // path) and "to" as above. A failed capture still sends the message,
    // without "img", so the dialogs waiting for the share's answer get one.
    static void doAction_shareshotscreen(const std::string& title, const std::string& description,
                                         const std::vector<std::string>& to);
};
