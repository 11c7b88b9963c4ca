#pragma once
// One listener of the notification bus: a name, a target that the listener
// keeps alive, and a member function of the target's class that receives
// the payload.

#include <cstdint>
#include <string>

#include "object/Ref.h"

class Vesk_NotificationMessage_Request;

using Vesk_NotifyHandler = void (eng::Ref::*)(const std::string& payload);

// Turns a member function of a Ref subclass into a bus handler:
//   app->addNotifyListener("notify_x", this, vesk_notify_selector(MyView::onX));
#define vesk_notify_selector(_SELECTOR) static_cast<Vesk_NotifyHandler>(&_SELECTOR)

class Vesk_NotificationMessage_Response : public eng::Ref {
public:
    Vesk_NotificationMessage_Response();
    ~Vesk_NotificationMessage_Response() override;
    Vesk_NotificationMessage_Response(const Vesk_NotificationMessage_Response&) = delete;
    Vesk_NotificationMessage_Response& operator=(const Vesk_NotificationMessage_Response&) = delete;

    // Stores the three fields and retains the target.
    void set(const std::string& name, eng::Ref* target, Vesk_NotifyHandler handler);

    // Calls the handler with the payload, whatever the name.
    void exec(const std::string& payload);
    // Calls the handler when the request carries this listener's name.
    void exec(Vesk_NotificationMessage_Request* request);

    const std::string& getName() const { return m_sName; }
    eng::Ref* getTarget() const { return m_pTarget; }
    Vesk_NotifyHandler getHandler() const { return m_pHandler; }
    // Unique in the process: tells this listener from a later one made at
    // the same address.
    uint64_t getSerial() const { return m_nSerial; }

private:
    std::string m_sName;
    eng::Ref* m_pTarget = nullptr;
    Vesk_NotifyHandler m_pHandler = nullptr;
    uint64_t m_nSerial;
};
