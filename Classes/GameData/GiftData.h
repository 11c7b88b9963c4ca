#pragma once
// One gift pack on sale.

class GiftData {
public:
    explicit GiftData(int id) : m_nId(id) {}

    int m_nId;
};
