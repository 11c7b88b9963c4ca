// The payment records: every purchase result stays in "payment.txt" until
// the payment backend's "userPay" reply names its order; the orders already
// handled are kept beside them so that none is credited twice.

#include <algorithm>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>

#include "GameData/ResComponent.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"
#include "platform/UserDefault.h"

const char* const ResComponent::kPaymentFile = "payment.txt";
const char* const ResComponent::kHandledOrdersFile = "paymentOrders.txt";

namespace {

// The members of a purchase result that the economy reads.
const char* const kReadMembers[] = {"channel", "coins", "ex", "orderID", "currency"};

// The record as a JSON object, or false for one that is not.
bool parseRecord(const std::string& record, rapidjson::Document& document) {
    return Vesk_Helper::json_readFromString(record, document) && document.IsObject();
}

// Whether the object has the text member `name` with exactly this value.
bool hasText(const rapidjson::Value& object, const char* name, const std::string& value) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString() &&
           std::string(found->value.GetString(), found->value.GetStringLength()) == value;
}

std::string textOf(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsString()) {
        return std::string();
    }
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

}  // namespace

void ResComponent::readPurchaseFiles() {
    m_vPaymentRecords.clear();
    m_vHandledOrders.clear();
    m_bPaymentRunStarted = false;
    m_paymentFile = PaymentRecordFile(Vesk_IO::file_get_writePath(kPaymentFile));
    m_handledFile = PaymentRecordFile(Vesk_IO::file_get_writePath(kHandledOrdersFile));
    m_paymentFile.load(m_paymentStream, m_vPaymentRecords);
    Vesk_Ext_DataStream stream;
    m_handledFile.load(stream, m_vHandledOrders);
}

void ResComponent::reloadPurchases() {
    loadFirstCharge();
    readPurchaseFiles();
}

std::string ResComponent::storableRecord(const std::string& text, const rapidjson::Value& result) {
    if (text.size() <= PaymentRecordFile::kMaxTextBytes) {
        return text;
    }
    rapidjson::Document shortForm;
    shortForm.SetObject();
    for (const char* name : kReadMembers) {
        const auto found = result.FindMember(name);
        if (found != result.MemberEnd()) {
            shortForm.AddMember(rapidjson::StringRef(name), rapidjson::Value(found->value, shortForm.GetAllocator()),
                                shortForm.GetAllocator());
        }
    }
    rapidjson::StringBuffer buffer;
    std::string shortText = writeCompact(shortForm, buffer);
    if (shortText.size() > PaymentRecordFile::kMaxTextBytes) {
        return std::string();
    }
    ENG_LOG_WARN("a purchase result of %zu bytes is kept with only the members read (%zu bytes)", text.size(),
                 shortText.size());
    return shortText;
}

bool ResComponent::isOrderKnown(const std::string& order) const {
    if (std::find(m_vHandledOrders.begin(), m_vHandledOrders.end(), order) != m_vHandledOrders.end()) {
        return true;
    }
    for (const std::string& record : m_vPaymentRecords) {
        rapidjson::Document document;
        if (parseRecord(record, document) && hasText(document, "orderID", order)) {
            return true;
        }
    }
    return false;
}

void ResComponent::rememberOrder(const std::string& order) {
    if (order.empty() || std::find(m_vHandledOrders.begin(), m_vHandledOrders.end(), order) != m_vHandledOrders.end()) {
        return;
    }
    m_vHandledOrders.push_back(order);
    if (m_vHandledOrders.size() > kHandledOrders) {
        m_vHandledOrders.erase(m_vHandledOrders.begin(),
                               m_vHandledOrders.begin() + static_cast<long>(m_vHandledOrders.size() - kHandledOrders));
    }
    Vesk_Ext_DataStream stream;
    if (!m_handledFile.save(stream, m_vHandledOrders)) {
        ENG_LOG_ERROR("the handled orders were not written to %s", m_handledFile.path().c_str());
    }
}

void ResComponent::addPaymentRecord(const std::string& record) {
    m_vPaymentRecords.push_back(record);
    savePayment();
    startUpdatePayment();
}

bool ResComponent::savePayment() {
    const bool saved = m_paymentFile.save(m_paymentStream, m_vPaymentRecords);
    ENG_LOG("save ret=%d,payment filepath:%s", saved ? 1 : 0, m_paymentFile.path().c_str());
    return saved;
}

void ResComponent::loadPaymentRecord() {
    m_paymentFile.load(m_paymentStream, m_vPaymentRecords);
    startUpdatePayment();
}

void ResComponent::onUserNameKnown() {
    if (m_bPaymentRunStarted || getUserName().empty()) {
        return;
    }
    m_bPaymentRunStarted = true;
    startUpdatePayment();
}

void ResComponent::startUpdatePayment() {
    if (m_vPaymentRecords.empty()) {
        return;
    }
    // A report names the player; without a name the records wait.
    if (getUserName().empty()) {
        ENG_LOG("%zu payment records wait for the user name", m_vPaymentRecords.size());
        return;
    }
    updatePaymentRecord();
}

void ResComponent::updatePaymentRecord() {
    ENG_LOG("开始向服务器同步支付信息");
    const std::string userName = getUserName();
    // A reply may arrive inside a send and change the list: the walk goes
    // over a copy.
    const std::vector<std::string> records = m_vPaymentRecords;
    bool removed = false;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        rapidjson::Document body;
        if (!parseRecord(*record, body)) {
            sendErrorPayment(*record);
            const auto found = std::find(m_vPaymentRecords.begin(), m_vPaymentRecords.end(), *record);
            if (found != m_vPaymentRecords.end()) {
                m_vPaymentRecords.erase(found);
                removed = true;
            }
            continue;
        }
        // The backend takes the player from the name this game gives, never
        // from one the result brought.
        while (body.EraseMember("userName")) {
        }
        auto& allocator = body.GetAllocator();
        body.AddMember("userName",
                       rapidjson::Value(userName.data(), static_cast<rapidjson::SizeType>(userName.size()), allocator),
                       allocator);
        customNetHttpSend("userPay", JsonGetString(body),
                          [this](bool ok, const std::string& reply) { NET_buyCoin(ok, reply); });
    }
    if (removed) {
        savePayment();
    }
}

void ResComponent::sendErrorPayment(const std::string& record) {
    const std::string userName = getUserName();
    rapidjson::Document body;
    body.SetObject();
    auto& allocator = body.GetAllocator();
    body.AddMember("userName",
                   rapidjson::Value(userName.data(), static_cast<rapidjson::SizeType>(userName.size()), allocator),
                   allocator);
    body.AddMember("errorInfo",
                   rapidjson::Value(record.data(), static_cast<rapidjson::SizeType>(record.size()), allocator),
                   allocator);
    customNetHttpSend("errorPayment", JsonGetString(body),
                      [this](bool ok, const std::string& reply) { NET_sendErrorPayment(ok, reply); });
}

void ResComponent::NET_buyCoin(bool ok, const std::string& reply) {
    if (!ok) {
        ENG_LOG("update server payment record failue");
        return;
    }
    rapidjson::Document document;
    const bool isObject = Vesk_Helper::json_readFromString(reply, document) && document.IsObject();
    const std::string order = isObject ? textOf(document, "order") : std::string();
    ENG_LOG("update server payment record success--%s", order.c_str());
    if (!isObject || !document.HasMember("order") || !document["order"].IsString()) {
        return;
    }
    for (auto record = m_vPaymentRecords.begin(); record != m_vPaymentRecords.end(); ++record) {
        rapidjson::Document stored;
        if (parseRecord(*record, stored) && hasText(stored, "orderID", order)) {
            // Remembered before the record goes, so that the order is never
            // unknown in between.
            rememberOrder(order);
            m_vPaymentRecords.erase(record);
            ENG_LOG("-------已经把一个订单储存了，现在再去验证:%s", order.c_str());
            break;
        }
    }
    savePayment();
}

void ResComponent::NET_sendErrorPayment(bool /*ok*/, const std::string& /*reply*/) {}
