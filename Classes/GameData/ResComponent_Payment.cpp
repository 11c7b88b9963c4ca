// The payment records: every purchase result stays in "payment.txt" until
// the payment backend's "userPay" reply names its order; the orders already
// handled are kept beside them so that none is credited twice.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Fnv1a.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/FileBatch.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

// Turns purchase results into waiting records and takes them off again once the backend answers. A
// new result gets its key from orderKeyOf, is checked with isOrderKnown, and is then appended by
// addPaymentRecord and marked by rememberOrder. startUpdatePayment sends the waiting records, and
// NET_buyCoin removes the one whose order the reply names. Both lists, m_vPaymentRecords and
// m_vHandledOrders, run from oldest to newest and are mirrored in a file each. readPurchaseFiles
// gives the two file objects their paths, so it has to run before anything is loaded or saved.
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
    // The comparison uses the stored length, so an id with an embedded zero byte is compared whole
    // instead of being cut at that byte.
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString() &&
           std::string(found->value.GetString(), found->value.GetStringLength()) == value;
}

// An order id from the backend as a log line shows it: well-formed and
// short.
std::string printable(const std::string& order) {
    // The cut counts bytes and can split a multi-byte character; wellFormed runs after it so that
    // the log line still gets valid UTF-8.
    return eng::Utf8::wellFormed(order.substr(0, ResComponent::kMaxOrderIdBytes));
}

}  // namespace

bool ResComponent::isUsableOrderId(const std::string& id) {
    if (id.empty() || id.size() > kMaxOrderIdBytes || !eng::Utf8::isWellFormed(id)) {
        return false;
    }
    // Without the cast, a platform with signed char would see the bytes of multi-byte characters
    // as negative, hence below 0x20, and refuse every non-ASCII id.
    return std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Returns nullptr for an id that can be kept, otherwise words that fit a log line. The result must
// be a JSON object. paymentVertify compares the returned text with "missing" and "empty", so those
// two words are more than log text.
const char* ResComponent::orderIdFault(const rapidjson::Value& result) {
    const auto found = result.FindMember("orderID");
    if (found == result.MemberEnd()) {
        return "missing";
    }
    if (!found->value.IsString()) {
        return "not a text";
    }
    const std::string id(found->value.GetString(), found->value.GetStringLength());
    if (id.empty()) {
        return "empty";
    }
    if (id.size() > kMaxOrderIdBytes) {
        return "longer than 128 bytes";
    }
    if (!eng::Utf8::isWellFormed(id)) {
        return "not well-formed UTF-8";
    }
    // Emptiness, length and encoding have been ruled out above, so a refusal here can only come
    // from the control characters.
    return isUsableOrderId(id) ? nullptr : "holding control characters";
}

// A usable id is its own key. Any other result gets a key hashed from what it holds, so the same
// input gives the same key on each call: a result delivered twice is recognised, and
// paymentVertify arrives at the order that the purchase was kept under.
std::string ResComponent::orderKeyOf(const rapidjson::Value& result, const std::string& text) {
    const char* fault = orderIdFault(result);
    if (fault == nullptr) {
        return orderOf(result);
    }
    std::string basis;
    const auto found = result.FindMember("orderID");
    if (found == result.MemberEnd() || (found->value.IsString() && found->value.GetStringLength() == 0)) {
        // Nothing names the order: the result itself does.
        basis = "result:" + text;
    } else if (found->value.IsString()) {
        // The prefixes keep kinds of id apart: the text "5\n" is hashed as "text:5\n" and the
        // number 5 as "value:5", so ids of different types do not share a basis.
        basis = "text:" + std::string(found->value.GetString(), found->value.GetStringLength());
    } else {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        found->value.Accept(writer);
        basis = "value:" + std::string(buffer.GetString(), buffer.GetSize());
    }
    char key[32];
    // The key is "game-" and 16 hex digits, 21 characters and the closing zero, which fits the 32
    // bytes. It is plain ASCII and therefore passes isUsableOrderId when the stored record is read
    // again.
    std::snprintf(key, sizeof key, "game-%016llx", static_cast<unsigned long long>(eng::Fnv1a::hash64(basis)));
    return key;
}

void ResComponent::readPurchaseFiles() {
    // A purchase that a stopped run left half written is finished before
    // its files are read.
    eng::FileBatch::recover(eng::FileUtils::getInstance()->getWritablePath());
    m_vPaymentRecords.clear();
    m_vHandledOrders.clear();
    // Lets onUserNameKnown start one more run for the records just read.
    m_bPaymentRunStarted = false;
    m_paymentFile = PaymentRecordFile(Vesk_IO::file_get_writePath(kPaymentFile));
    m_handledFile = PaymentRecordFile(Vesk_IO::file_get_writePath(kHandledOrdersFile));
    m_paymentFile.load(m_paymentStream, m_vPaymentRecords);
    Vesk_Ext_DataStream stream;
    m_handledFile.load(stream, m_vHandledOrders);
}

void ResComponent::reloadPurchases() {
    readPurchaseFiles();
    loadFirstCharge();
}

// Merges the marks of the player record into those read from the files. Only the list in memory
// changes here; the file receives the merged list when rememberOrder next adds an order.
void ResComponent::takeRecordMarks(const std::vector<std::string>& orders, bool firstCharge) {
    std::vector<std::string> missing;
    for (const std::string& order : orders) {
        if (std::find(m_vHandledOrders.begin(), m_vHandledOrders.end(), order) == m_vHandledOrders.end()) {
            missing.push_back(order);
        }
    }
    if (!missing.empty()) {
        // Orders only the record knows are older than those of the file.
        ENG_LOG_WARN("%zu handled orders known only to the player record are kept", missing.size());
        m_vHandledOrders.insert(m_vHandledOrders.begin(), missing.begin(), missing.end());
        if (m_vHandledOrders.size() > kHandledOrders) {
            // Trimming takes from the front, where the oldest orders are. With a limit of 3, a
            // file holding c, d and a record holding a, b give a, b, c, d, and a is dropped.
            m_vHandledOrders.erase(
                m_vHandledOrders.begin(),
                m_vHandledOrders.begin() + static_cast<long>(m_vHandledOrders.size() - kHandledOrders));
        }
    }
    // The flag is only ever raised here: a record without it does not clear a flag that is already
    // set, so the reward is not opened again.
    if (firstCharge && !isFirstCharge()) {
        ENG_LOG_WARN("the player record says the first purchase was rewarded: the setting \"%s\" is set again",
                     kFirstChargeKey);
        m_bFirstCharge = true;
        eng::UserDefault::getInstance()->setBoolForKey(kFirstChargeKey, true);
    }
}

// Returns the text unchanged if it fits, a short form with the members in kReadMembers if only
// that fits, or an empty string if neither does. handlePurchase gives up the purchase on an empty
// string, before anything is recorded or credited.
std::string ResComponent::storableRecord(const std::string& text, const rapidjson::Value& result) {
    if (text.size() <= PaymentRecordFile::kMaxTextBytes) {
        return text;
    }
    rapidjson::Document shortForm;
    shortForm.SetObject();
    for (const char* name : kReadMembers) {
        const auto found = result.FindMember(name);
        if (found != result.MemberEnd()) {
            // The name is only referenced, which works because kReadMembers holds string literals;
            // the value is copied into the short document's own allocator.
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
    // The waiting records are searched too, because the handled list is bounded and may have
    // dropped an order whose record still waits for its reply.
    for (const std::string& record : m_vPaymentRecords) {
        rapidjson::Document document;
        if (parseRecord(record, document) && hasText(document, "orderID", order)) {
            return true;
        }
    }
    return false;
}

// An order already in the list keeps its place and causes no write. A new one goes to the end, and
// the oldest are dropped once there are more than kHandledOrders.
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
    // The player record keeps them too.
    GameData::getInstance()->saveUserDataLocal();
}

void ResComponent::addPaymentRecord(const std::string& record) {
    m_vPaymentRecords.push_back(record);
    savePayment();
    // Inside an open SaveStep the record is not on disk yet, so sending is left to the caller;
    // APP_buyCoin does it after its step has closed.
    if (!SaveStep::isOpen()) {
        startUpdatePayment();
    }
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

// Starts at most one run per reading of the files. A call made while the name is still empty does
// not use up that run.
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
    // The newest record goes first. A sent record stays in the list until NET_buyCoin removes it,
    // so without a reply it is sent again on the next run.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        rapidjson::Document body;
        if (!parseRecord(*record, body)) {
            sendErrorPayment(*record);
            // The record is looked up by value because a reply during the send may have shifted or
            // removed entries. An unreadable record is reported once and dropped without waiting
            // for an answer, since no order could be matched to it later.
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
        // Only the parsed copy gets the name; the stored record stays as it was. A record
        // {"orderID":"A1","userName":"x"} goes out for the player bob with "userName":"bob".
        auto& allocator = body.GetAllocator();
        body.AddMember("userName",
                       rapidjson::Value(userName.data(), static_cast<rapidjson::SizeType>(userName.size()), allocator),
                       allocator);
        sendPaymentReport("userPay", body, [this](bool ok, const std::string& reply) { NET_buyCoin(ok, reply); });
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
    sendPaymentReport("errorPayment", body,
                      [this](bool ok, const std::string& reply) { NET_sendErrorPayment(ok, reply); });
}

void ResComponent::sendPaymentReport(const char* function, const rapidjson::Document& body,
                                     const BackendCallback& done) {
    // The texts come from the store and from files: sent as UTF-8 JSON
    // whatever bytes they hold.
    customNetHttpSend(function, eng::Utf8::wellFormed(JsonGetString(body)), done);
}

// A failed call, an unreadable reply or one without an order leaves the list untouched, and the
// records go out again with the next run.
void ResComponent::NET_buyCoin(bool ok, const std::string& reply) {
    if (!ok) {
        ENG_LOG("update server payment record failue");
        return;
    }
    rapidjson::Document document;
    if (!Vesk_Helper::json_readFromString(reply, document) || !document.IsObject()) {
        ENG_LOG_WARN("update server payment record: the reply is not a JSON object; the records stay");
        return;
    }
    const auto found = document.FindMember("order");
    if (found == document.MemberEnd() || !found->value.IsString() || found->value.GetStringLength() == 0) {
        ENG_LOG_WARN("update server payment record: the reply names no order; the records stay");
        return;
    }
    const std::string order(found->value.GetString(), found->value.GetStringLength());
    ENG_LOG("update server payment record success--%s", printable(order).c_str());
    // The handled mark and the record's removal are written together.
    SaveStep step;
    for (auto record = m_vPaymentRecords.begin(); record != m_vPaymentRecords.end(); ++record) {
        rapidjson::Document stored;
        if (parseRecord(*record, stored) && hasText(stored, "orderID", order)) {
            rememberOrder(order);
            // The erase invalidates the iterator, so the loop must end right after it.
            m_vPaymentRecords.erase(record);
            ENG_LOG("-------已经把一个订单储存了，现在再去验证:%s", printable(order).c_str());
            break;
        }
    }
    // Must run before the function returns, while the step is still open, so that the shortened
    // list is written in the same batch as the mark.
    savePayment();
}

// Nothing is left to do here: updatePaymentRecord drops the unreadable record without regard to
// this reply.
void ResComponent::NET_sendErrorPayment(bool /*ok*/, const std::string& /*reply*/) {}
