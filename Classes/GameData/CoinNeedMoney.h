#pragma once
// The price in US dollars of store packs 1 to 5 (index pack - 1).

class CoinNeedMoney {
public:
    static constexpr int kPacks = 5;

    CoinNeedMoney() : m_fDollars{0.99f, 4.99f, 9.99f, 19.99f, 49.99f} {}

    float m_fDollars[kPacks];
};
