#pragma once
// One purchase result of the payment facade, read from its JSON form.

#include <cstdint>
#include <string>

class Vesk_Plat_Pay_Model_Transaction_ResponseInfo {
public:
    // Every field from its key: "purchaseTime" (from a 64-bit integer, its
    // low 32 bits), "purchaseStatus", "orderID", "purchaseChannel",
    // "purchaseCurrency", "purchaseAmount", "productId", "productCount",
    // "purchaseInfoEx"; a missing key or a member of another type gives 0,
    // 0.0 or "". False (one log line, record unchanged) when the text is
    // not JSON.
    bool parseFromJsonString(const std::string& text);

    int32_t m_nPurchaseTime = 0;
    int32_t m_nPurchaseStatus = 0;
    std::string m_sOrderID;
    std::string m_sPurchaseChannel;
    std::string m_sPurchaseCurrency;
    float m_fPurchaseAmount = 0.0f;
    std::string m_sProductId;
    int32_t m_nProductCount = 0;
    std::string m_sPurchaseInfoEx;
};
