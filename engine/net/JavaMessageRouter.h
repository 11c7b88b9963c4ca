#pragma once
// Carries numbered text messages from the Java side to the game. The native
// entry (and, on the desktop, FakeJavaSide) calls deliver() on whatever
// thread the Java side uses, with texts already converted to UTF-8; the
// message is handed to the main thread, where the game's handler runs, one
// message after the other in arrival order. Without a handler a message is
// dropped with one log line.

#include <functional>
#include <string>

namespace eng {

class JavaMessageRouter {
public:
    using Handler = std::function<void(const std::string& id, const std::string& payload)>;

    // Main thread. An empty handler removes the current one.
    static void setHandler(Handler handler);
    static bool hasHandler();

    // Any thread.
    static void deliver(std::string id, std::string payload);
};

}  // namespace eng
