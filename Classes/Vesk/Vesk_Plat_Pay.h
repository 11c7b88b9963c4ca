#pragma once
// The payment facade over the platform side. The game's store purchases go
// through SDKManager instead; nothing sends the pending requests or calls
// the pay callback yet.

#include <string>
#include <vector>

#include "Vesk/Vesk_Plat_Pay_Model.h"

class Vesk_Plat_Pay {
public:
    Vesk_Plat_Pay() = delete;

    // Message 19 with the text.
    static void verifyPay(const std::string& text);
    static void setPayCallback(Vesk_Plat_Pay_Model::PayCallback callback);
    static void setProductId(const std::vector<std::string>& ids);
    // Replaces the list by a copy of the model's product infos.
    static void getProductInfo(std::vector<Vesk_Plat_Pay_Model_ProductInfo>& list);
    // Stamps the request (willRequest) and keeps a copy as pending; sends
    // nothing. Always true.
    static bool pay(Vesk_Plat_Pay_Model_Transaction_RequestInfo& request);
    // Nothing.
    static void callback_pay(const std::string& text);
};
