#pragma once
// One mall item on sale.

class MallData {
public:
    explicit MallData(int id) : m_nId(id) {}

    int m_nId;
};
