#pragma once
// The store product ids of gold packs 1 to 5, in pack order.

#include <string>

class PayProduct {
public:
    std::string m_sHandOfCoins;  // pack 1
    std::string m_sPileOfCoins;  // pack 2
    std::string m_sBagOfCoins;   // pack 3
    std::string m_sSackOfCoins;  // pack 4
    std::string m_sBoxOfCoins;   // pack 5
};
