/*
 * Stamps a purchase request with the time, writes it as JSON and reads it back. Both directions
 * must use the same key names, since a key that does not match is read as a missing one.
 */
#include "Vesk/Vesk_Plat_Pay_Model_Transaction_RequestInfo.h"

#include "Platform/PlatJsonWriter.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Plat_Pay_Model.h"

void Vesk_Plat_Pay_Model_Transaction_RequestInfo::willRequest() { m_nRequestTime = Vesk_Helper::time_getCurrentTime(); }

std::string Vesk_Plat_Pay_Model_Transaction_RequestInfo::toJsonString() const {
    PlatJsonWriter json;
    json.beginObject()
        .textMember("productId", m_sProductId)
        .textMember("requestInfo", m_sRequestInfo)
        .intMember("productTag", m_nProductTag)
        .intMember("priceRate", m_nPriceRate)
        .intMember("amountRate", m_nAmountRate)
        .intMember("requestMode", m_nRequestMode)
        .intMember("requestTag", m_nRequestTag)
        .intMember("requestTime", static_cast<int64_t>(m_nRequestTime))
        .endObject();
    return json.str();
}

bool Vesk_Plat_Pay_Model_Transaction_RequestInfo::parseFromJsonString(const std::string& text) {
    rapidjson::Document document;
    // Parsing goes into a local document, and no field is touched until it has succeeded.
    if (!Vesk_Plat_Pay_Model::parseRecord(text, document)) {
        return false;
    }
    m_sProductId = Vesk_Helper::json_readString(document, "productId", "");
    m_sRequestInfo = Vesk_Helper::json_readString(document, "requestInfo", "");
    m_nProductTag = Vesk_Helper::json_readInt(document, "productTag", 0);
    // A missing rate does not keep the 100 of a fresh record: parsing {} leaves both rates at 0.
    m_nPriceRate = Vesk_Helper::json_readInt(document, "priceRate", 0);
    m_nAmountRate = Vesk_Helper::json_readInt(document, "amountRate", 0);
    m_nRequestMode = Vesk_Helper::json_readInt(document, "requestMode", 0);
    m_nRequestTag = Vesk_Helper::json_readInt(document, "requestTag", 0);
    // A larger value is cut, not rejected: 5000000000 becomes 705032704.
    m_nRequestTime = Vesk_Plat_Pay_Model::readLow32(document, "requestTime");
    return true;
}
