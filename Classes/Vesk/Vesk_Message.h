#pragma once
// A message to the game logic, delivered to I_Vesk_GameLogic::onMsg at the
// next logic tick. The title screen posts id 1 with its result as sub-id.

#include <cstdint>
#include <string>

#include "object/Ref.h"

class Vesk_Message : public eng::Ref {
public:
    // id 0, sub-id 0, empty text; autoreleased.
    static Vesk_Message* create();

    // Both numbers are cut to 16 bits.
    void setID(int id, int subId);

    uint16_t getID() const { return m_nID; }
    uint16_t getSubID() const { return m_nSubID; }
    const std::string& getText() const { return m_sText; }

    std::string m_sText;
    uint16_t m_nID = 0;
    uint16_t m_nSubID = 0;
};
