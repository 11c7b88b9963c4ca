// The readers of the economy's files over arbitrary bytes. The first byte
// picks one: 0 the payment records ("payment.txt" and the handled orders,
// which survive a crash or a damaged disk), 1 the gift-pack table and 2
// the mall table (a downloaded resource package can bring its own
// "giftreward.txt" and "shop.txt"). The rest of the input is the file.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameData/GiftComponet.h"
#include "GameData/MallComponet.h"
#include "GameData/PaymentRecordFile.h"
#include "Vesk/Vesk_Ext_DataStream.h"
#include "Vesk/Vesk_IO.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const unsigned char* file = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0:
        paymentRecords(file, length);
        break;
    case 1:
        tables(true, std::string(reinterpret_cast<const char*>(file), length));
        break;
    default:
        tables(false, std::string(reinterpret_cast<const char*>(file), length));
        break;
    }
    return 0;
}
