#pragma once
// A notification waiting for delivery on the bus: a name and a text payload.

#include <string>

#include "object/Ref.h"

class Vesk_NotificationMessage_Request : public eng::Ref {
public:
    // Autoreleased.
    static Vesk_NotificationMessage_Request* create(const std::string& name, const std::string& payload);

    const std::string& getName() const { return m_sName; }
    const std::string& getPayload() const { return m_sPayload; }

    std::string m_sName;
    std::string m_sPayload;
};
