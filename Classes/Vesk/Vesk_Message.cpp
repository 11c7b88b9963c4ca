/*
 * Creates autoreleased messages and sets their pair of numbers.
 */
#include "Vesk/Vesk_Message.h"

Vesk_Message* Vesk_Message::create() {
    auto* message = new Vesk_Message();
    message->autorelease();
    return message;
}

void Vesk_Message::setID(int id, int subId) {
    // For example, 65537 (0x10001) is stored as 1 and -1 as 65535.
    m_nID = static_cast<uint16_t>(static_cast<unsigned>(id) & 0xFFFFu);
    m_nSubID = static_cast<uint16_t>(static_cast<unsigned>(subId) & 0xFFFFu);
}
