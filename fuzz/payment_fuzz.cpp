// The readers of the economy's files and replies over arbitrary bytes. The
// first byte picks one: 0 the payment records ("payment.txt" and the
// handled orders, which survive a crash or a damaged disk), 1 the gift-pack
// table and 2 the mall table (a downloaded resource package can bring its
// own "giftreward.txt" and "shop.txt"), 3 the store's purchase result, 4 the
// payment backend's "userPay" reply, 5 the store's verification result and
// 6 the journal of a write of several files that a stopped run left. The
// rest of the input is the file, result or reply.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "FuzzSupport.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/MallComponet.h"
#include "GameData/PaymentRecordFile.h"
#include "GameData/ResComponent.h"
#include "Vesk/Vesk_Ext_DataStream.h"
#include "Vesk/Vesk_IO.h"
#include "base/Utf8.h"
#include "platform/FileBatch.h"

namespace {

// Whole texts only, none longer than the length field allows; written back
// and read again they are the same, and a file without damage is exactly
// what the writer makes of its texts.
void paymentRecords(const unsigned char* data, size_t size) {
    const PaymentRecordFile::Contents contents = PaymentRecordFile::parse(data, size);
    size_t bytes = 4;
    for (const std::string& text : contents.texts) {
        fuzz::check(text.size() <= PaymentRecordFile::kMaxTextBytes, "a text past the length field");
        bytes += 2 + text.size();
    }
    fuzz::check(contents.texts.empty() || bytes <= size, "texts past the end of the file");
    Vesk_Ext_DataStream stream;
    fuzz::check(PaymentRecordFile::write(stream, contents.texts), "whole texts write");
    const PaymentRecordFile::Contents again = PaymentRecordFile::parse(stream.bytes().data(), stream.bytes().size());
    fuzz::check(again.damage == nullptr && again.texts == contents.texts, "written texts read back");
    if (contents.damage == nullptr) {
        fuzz::check(stream.bytes() == std::vector<unsigned char>(data, data + size), "an undamaged file rewrites");
    }
}

// Each row under its own id, the gift packs' kinds and counts in pairs.
void tables(bool gifts, const std::string& text) {
    std::vector<std::string> lines;
    Vesk_IO::file_split_lines(text, lines);
    if (gifts) {
        std::map<int, GiftConfigData> table;
        GiftComponet::ReadGiftConfigLines(table, lines);
        fuzz::check(table.size() < lines.size() || table.empty(), "a row per line after the header");
        for (const auto& entry : table) {
            fuzz::check(entry.first == entry.second.m_nId, "a pack under its own id");
            fuzz::check(entry.second.m_vAwardTypes.size() == entry.second.m_vAwardCounts.size(), "whole pairs");
        }
    } else {
        std::map<int, MallConfigData> table;
        MallComponet::ReadMallConfigLines(table, lines);
        fuzz::check(table.size() < lines.size() || table.empty(), "a row per line after the header");
        for (const auto& entry : table) {
            fuzz::check(entry.first == entry.second.m_nId, "an item under its own id");
        }
    }
}

// The bodies the payment functions sent, in order.
std::vector<std::string>& sentBodies() {
    static std::vector<std::string> s_bodies;
    return s_bodies;
}

// A player with a record in the scratch folder, named, whose backend calls
// are kept.
ResComponent* player() {
    static ResComponent* const s_res = [] {
        fuzz::scratchFolder();
        DataComponent::setCustomNetSender([](const std::string&, const std::string& body,
                                             const DataComponent::BackendCallback&) { sentBodies().push_back(body); });
        GameData::getInstance()->loadLocalUserData();
        GameData::getInstance()->setUserName("fuzz");
        return ResComponent::getInstance();
    }();
    std::filesystem::remove(Vesk_IO::file_get_writePath(ResComponent::kPaymentFile));
    std::filesystem::remove(Vesk_IO::file_get_writePath(ResComponent::kHandledOrdersFile));
    s_res->reloadPurchases();
    sentBodies().clear();
    return s_res;
}

void checkSent() {
    for (const std::string& body : sentBodies()) {
        rapidjson::Document document;
        fuzz::check(eng::Utf8::isWellFormed(body), "a body sent is UTF-8");
        fuzz::check(!document.Parse(body.c_str(), body.size()).HasParseError() && document.IsObject(),
                    "a body sent is a JSON object");
    }
}

// Every record kept fits its file, is UTF-8 and names an order that can be
// confirmed; the balance stays in range; the same result delivered again
// credits and records nothing more.
void purchaseResult(const std::string& text) {
    ResComponent* res = player();
    res->APP_buyCoin(true, text);
    for (const std::string& record : res->getPaymentRecords()) {
        fuzz::check(record.size() <= PaymentRecordFile::kMaxTextBytes, "a record fits the file");
        fuzz::check(eng::Utf8::isWellFormed(record), "a record is UTF-8");
        rapidjson::Document document;
        fuzz::check(!document.Parse(record.c_str(), record.size()).HasParseError() && document.IsObject() &&
                        document.HasMember("orderID") && document["orderID"].IsString() &&
                        ResComponent::isUsableOrderId(document["orderID"].GetString()),
                    "a record names a usable order");
    }
    fuzz::check(res->getMoney() >= 0 && res->getMoney() < ResComponent::kBalanceCap, "gold in range");
    checkSent();
    const int gold = res->getMoney();
    const std::vector<std::string> records = res->getPaymentRecords();
    res->APP_buyCoin(true, text);
    fuzz::check(res->getMoney() == gold && res->getPaymentRecords() == records, "credited once");
}

// A reply removes at most the one record it names.
void userPayReply(const std::string& text) {
    ResComponent* res = player();
    for (const char* order : {"a", "b", "c"}) {
        res->addPaymentRecord(std::string(R"({"orderID":")") + order + "\"}");
    }
    const std::vector<std::string> before = res->getPaymentRecords();
    res->NET_buyCoin(true, text);
    const std::vector<std::string>& after = res->getPaymentRecords();
    fuzz::check(after.size() == before.size() || after.size() + 1 == before.size(), "one record at most");
}

void verification(bool ok, const std::string& text) {
    player()->paymentVertify(ok, text);
    fuzz::check(sentBodies().size() <= 1, "one report at most");
    checkSent();
}

// A journal from the disk writes nothing outside its folder; whatever it
// holds, it is gone afterwards.
void journal(const unsigned char* data, size_t size) {
    const std::string folder = fuzz::scratchFolder() + "journal/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fuzz::writeFile(folder + eng::FileBatch::kJournalName, reinterpret_cast<const char*>(data), size);
    eng::FileBatch::recover(folder);
    fuzz::check(!std::filesystem::exists(folder + eng::FileBatch::kJournalName), "the journal goes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const unsigned char* file = data + 1;
    const size_t length = size - 1;
    const std::string text(reinterpret_cast<const char*>(file), length);
    switch (data[0] % 7) {
    case 0:
        paymentRecords(file, length);
        break;
    case 1:
        tables(true, text);
        break;
    case 2:
        tables(false, text);
        break;
    case 3:
        purchaseResult(text);
        break;
    case 4:
        userPayReply(text);
        break;
    case 5:
        verification(data[0] % 2 == 0, text);
        break;
    default:
        journal(file, length);
        break;
    }
    return 0;
}
