/*
 * Passes verification texts to the platform and keeps the callback, product ids and pending
 * requests in the one shared model.
 */
#include "Vesk/Vesk_Plat_Pay.h"

#include <utility>

#include "Platform/PlatMsg.h"

namespace {

constexpr int kMsgVerifyPay = 19;

}  // namespace

void Vesk_Plat_Pay::verifyPay(const std::string& text) { plat_msg_to_plat(kMsgVerifyPay, text); }

void Vesk_Plat_Pay::setPayCallback(Vesk_Plat_Pay_Model::PayCallback callback) {
    Vesk_Plat_Pay_Model::instance().m_cbPay = std::move(callback);
}

void Vesk_Plat_Pay::setProductId(const std::vector<std::string>& ids) {
    Vesk_Plat_Pay_Model::instance().m_vProductId = ids;
}

void Vesk_Plat_Pay::getProductInfo(std::vector<Vesk_Plat_Pay_Model_ProductInfo>& list) {
    list = Vesk_Plat_Pay_Model::instance().m_vProductInfo;
}

bool Vesk_Plat_Pay::pay(Vesk_Plat_Pay_Model_Transaction_RequestInfo& request) {
    // Stamping comes before the copy, so the caller's request and the pending one carry the same
    // time. Later changes to the caller's object do not reach the copy.
    request.willRequest();
    Vesk_Plat_Pay_Model::instance().m_vRequests.push_back(request);
    return true;
}

void Vesk_Plat_Pay::callback_pay(const std::string& /*text*/) {}
