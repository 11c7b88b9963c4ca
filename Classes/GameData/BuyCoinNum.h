#pragma once
// The gold of store packs 1 to 5 (index pack - 1).

class BuyCoinNum {
public:
    static constexpr int kPacks = 5;

    BuyCoinNum() : m_nGold{10, 60, 120, 390, 700} {}

    int m_nGold[kPacks];
};
