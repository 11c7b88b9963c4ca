#pragma once
// One mall item, one row of "shop.txt": an award kind and its count, and a
// price: 1 or more is gold, 0 or less silver of its absolute value.

class MallConfigData {
public:
    int m_nId = 0;
    int m_nAwardType = 0;
    int m_nCount = 0;
    int m_nPrice = 0;
};
