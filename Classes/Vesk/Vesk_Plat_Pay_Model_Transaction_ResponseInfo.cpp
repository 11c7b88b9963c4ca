/*
 * Fills a purchase result from JSON text, parsing first and then reading each field by its key. A
 * successful parse assigns every field, so a reused record keeps nothing from before. True says
 * only that the text was JSON, not that the expected keys were there.
 */
#include "Vesk/Vesk_Plat_Pay_Model_Transaction_ResponseInfo.h"

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Plat_Pay_Model.h"

bool Vesk_Plat_Pay_Model_Transaction_ResponseInfo::parseFromJsonString(const std::string& text) {
    rapidjson::Document document;
    if (!Vesk_Plat_Pay_Model::parseRecord(text, document)) {
        return false;
    }
    // Values past 32 bits wrap: 4294967301 is stored as 5.
    m_nPurchaseTime = Vesk_Plat_Pay_Model::readLow32(document, "purchaseTime");
    m_nPurchaseStatus = Vesk_Helper::json_readInt(document, "purchaseStatus", 0);
    m_sOrderID = Vesk_Helper::json_readString(document, "orderID", "");
    m_sPurchaseChannel = Vesk_Helper::json_readString(document, "purchaseChannel", "");
    m_sPurchaseCurrency = Vesk_Helper::json_readString(document, "purchaseCurrency", "");
    m_fPurchaseAmount = Vesk_Helper::json_readFloat(document, "purchaseAmount", 0.0f);
    m_sProductId = Vesk_Helper::json_readString(document, "productId", "");
    m_nProductCount = Vesk_Helper::json_readInt(document, "productCount", 0);
    m_sPurchaseInfoEx = Vesk_Helper::json_readString(document, "purchaseInfoEx", "");
    return true;
}
