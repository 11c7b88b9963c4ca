/*
 * Keeps one process-wide handler behind a mutex and posts each delivered message as a task that
 * owns its two strings. The handler is looked up when the task runs, so a message posted before
 * setHandler() can still reach the new handler.
 */
#include "net/JavaMessageRouter.h"

#include <memory>
#include <mutex>

#include "base/Log.h"
#include "base/MainThreadQueue.h"

namespace eng {
namespace {

std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<JavaMessageRouter::Handler>& currentHandler() {
    static std::shared_ptr<JavaMessageRouter::Handler> handler;
    return handler;
}

}  // namespace

void JavaMessageRouter::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex());
    currentHandler() = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
}

bool JavaMessageRouter::hasHandler() {
    std::lock_guard<std::mutex> lock(handlerMutex());
    return currentHandler() != nullptr;
}

void JavaMessageRouter::deliver(std::string id, std::string payload) {
    MainThreadQueue::instance().post([id = std::move(id), payload = std::move(payload)] {
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard<std::mutex> lock(handlerMutex());
            // Copying the shared_ptr keeps the handler alive during the call and lets the lock go
            // first, so a handler may call setHandler() itself.
            handler = currentHandler();
        }
        if (!handler) {
            Log::write(LogLevel::Warn, "plat", "message %s from Java dropped: no handler", id.c_str());
            return;
        }
        (*handler)(id, payload);
    });
}

}  // namespace eng
