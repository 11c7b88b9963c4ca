#pragma once
// The payment facade's one model: product infos, product ids, the pending
// requests and the pay callback; and the JSON reading both payment records
// share.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Vesk/Vesk_Plat_Pay_Model_ProductInfo.h"
#include "Vesk/Vesk_Plat_Pay_Model_Transaction_RequestInfo.h"
#include "Vesk/Vesk_Plat_Pay_Model_Transaction_ResponseInfo.h"

class Vesk_Plat_Pay_Model {
public:
    using PayCallback = std::function<void(int, const Vesk_Plat_Pay_Model_Transaction_RequestInfo&,
                                           const Vesk_Plat_Pay_Model_Transaction_ResponseInfo&)>;

    static Vesk_Plat_Pay_Model& instance();

    // Parses a record's text; on an error logs "parse json string[..]
    // GetParseError .." and gives false.
    static bool parseRecord(const std::string& text, rapidjson::Document& document);
    // The low 32 bits of a 64-bit integer member; 0 when it is missing or
    // not an integer of that range.
    static int32_t readLow32(const rapidjson::Value& object, const char* key);

    std::vector<Vesk_Plat_Pay_Model_ProductInfo> m_vProductInfo;
    std::vector<std::string> m_vProductId;
    std::vector<Vesk_Plat_Pay_Model_Transaction_RequestInfo> m_vRequests;
    PayCallback m_cbPay;
};
