#pragma once
// One gift pack, one row of "giftreward.txt": its rewards as parallel lists
// of award kinds and counts (always of one length), the gold price shown
// struck through and the gold paid.

#include <string>
#include <vector>

class GiftConfigData {
public:
    int m_nId = 0;
    std::string m_sName;
    std::vector<int> m_vAwardTypes;
    std::vector<int> m_vAwardCounts;
    int m_nOldPrice = 0;
    int m_nPrice = 0;
};
