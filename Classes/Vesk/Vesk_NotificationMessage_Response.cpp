/*
 * Holds one listener and calls its handler, either directly with a payload or through a request
 * whose name equals the listener's. The target stays retained from set until the next set or the
 * destructor. Without a target or a handler, exec does nothing.
 */
#include "Vesk/Vesk_NotificationMessage_Response.h"

#include <atomic>

#include "Vesk/Vesk_NotificationMessage_Request.h"

namespace {
std::atomic<uint64_t> s_nextSerial{1};
}

Vesk_NotificationMessage_Response::Vesk_NotificationMessage_Response() : m_nSerial(s_nextSerial++) {}

Vesk_NotificationMessage_Response::~Vesk_NotificationMessage_Response() {
    if (m_pTarget != nullptr) {
        m_pTarget->release();
        m_pTarget = nullptr;
    }
}

void Vesk_NotificationMessage_Response::set(const std::string& name, eng::Ref* target, Vesk_NotifyHandler handler) {
    // Retaining first allows setting the same target again: releasing first could destroy it if
    // this listener held the last reference.
    if (target != nullptr) {
        target->retain();
    }
    if (m_pTarget != nullptr) {
        m_pTarget->release();
    }
    m_sName = name;
    m_pTarget = target;
    m_pHandler = handler;
}

void Vesk_NotificationMessage_Response::exec(const std::string& payload) {
    if (m_pTarget != nullptr && m_pHandler != nullptr) {
        (m_pTarget->*m_pHandler)(payload);
    }
}

void Vesk_NotificationMessage_Response::exec(Vesk_NotificationMessage_Request* request) {
    if (request != nullptr && request->m_sName == m_sName) {
        exec(request->m_sPayload);
    }
}
