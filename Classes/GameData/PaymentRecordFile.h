#pragma once
// A file of texts kept until the payment backend has them: a 32-bit
// little-endian count, then for each text its 16-bit little-endian byte
// length and its bytes, unscrambled ("{}" alone is 01 00 00 00 02 00 7B
// 7D). Written whole and atomically through the data stream. Reading
// checks every count and length against the bytes left and keeps the texts
// before a damage; a damaged file is moved aside before anything can write
// over it, and when it cannot be moved the file is never written in this
// run. The purchase records ("payment.txt") and the orders already credited
// are kept this way.

#include <cstddef>
#include <string>
#include <vector>

class Vesk_Ext_DataStream;

class PaymentRecordFile {
public:
    // The longest text the 16-bit length can give.
    static constexpr size_t kMaxTextBytes = 65535;

    // What a file's bytes hold: the whole texts before the first damage,
    // and the damage (null for none).
    struct Contents {
        std::vector<std::string> texts;
        const char* damage = nullptr;
    };
    static Contents parse(const unsigned char* data, size_t size);
    // The count and the texts, in order, into the cleared stream; false
    // (the stream cleared) when a text is over kMaxTextBytes.
    static bool write(Vesk_Ext_DataStream& stream, const std::vector<std::string>& texts);

    // A file at a full path.
    explicit PaymentRecordFile(std::string path);

    const std::string& path() const { return m_sPath; }
    // Appends the file's texts to the list, through the stream. A missing
    // or empty file adds nothing; a damaged one adds the texts before the
    // damage and is kept aside (one warning naming where).
    void load(Vesk_Ext_DataStream& stream, std::vector<std::string>& texts);
    // Replaces the file with the list; false when it was not written (a
    // text too long, a failed write, or a damaged file left in place).
    bool save(Vesk_Ext_DataStream& stream, const std::vector<std::string>& texts);
    // A damaged file could not be moved aside: nothing writes over it.
    bool isBlocked() const { return m_bBlocked; }

private:
    std::string m_sPath;
    bool m_bBlocked = false;
};
