/*
 * Builds a bus request that owns copies of a name and a payload text.
 */
#include "Vesk/Vesk_NotificationMessage_Request.h"

Vesk_NotificationMessage_Request* Vesk_NotificationMessage_Request::create(const std::string& name,
                                                                           const std::string& payload) {
    auto* request = new Vesk_NotificationMessage_Request();
    request->m_sName = name;
    request->m_sPayload = payload;
    // A caller that keeps the request must retain it.
    request->autorelease();
    return request;
}
