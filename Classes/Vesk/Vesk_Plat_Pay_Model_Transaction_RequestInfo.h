#pragma once
// One purchase request of the payment facade, and its JSON form.

#include <cstdint>
#include <string>

class Vesk_Plat_Pay_Model_Transaction_RequestInfo {
public:
    // Stamps the request with the framework's current time in milliseconds
    // (wrapped to 32 bits).
    void willRequest();

    // Compact JSON, keys in field order: "productId", "requestInfo",
    // "productTag", "priceRate", "amountRate", "requestMode", "requestTag",
    // "requestTime" (a signed integer).
    std::string toJsonString() const;
    // Every field from its key; a missing key or a member of another type
    // gives 0 or "" (also for the two rates). "requestTime" is taken only
    // from a 64-bit integer, its low 32 bits. False (one log line, record
    // unchanged) when the text is not JSON.
    bool parseFromJsonString(const std::string& text);

    std::string m_sProductId;
    std::string m_sRequestInfo;
    int32_t m_nProductTag = 0;
    int32_t m_nPriceRate = 100;
    int32_t m_nAmountRate = 100;
    int32_t m_nRequestMode = 0;
    int32_t m_nRequestTag = 0;
    int32_t m_nRequestTime = 0;
};
