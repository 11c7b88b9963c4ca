/*
 * Converts a list of texts to and from a counted binary file and guards a damaged file against
 * being overwritten. load fills the shared stream, lets parse split its bytes, and moves the file
 * aside when parse names a damage. If that move fails, the object is blocked and each later save
 * refuses. save builds the whole content in the stream through write before the file is touched.
 */
#include "GameData/PaymentRecordFile.h"

#include <cstdint>
#include <utility>

#include "Vesk/Vesk_Ext_DataStream.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

uint32_t littleEndian(const unsigned char* at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // Byte i lands 8 * i bits up, so 02 01 reads as 2 + 256 = 258 whatever the byte order of
        // the machine. Four bytes are the most the result can hold.
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    }
    return value;
}

}  // namespace

PaymentRecordFile::Contents PaymentRecordFile::parse(const unsigned char* data, size_t size) {
    Contents contents;
    if (size < 4) {
        contents.damage = "cut inside the count";
        return contents;
    }
    // Read as signed, so a count with its top bit set comes out negative and is rejected below.
    const auto count = static_cast<int32_t>(littleEndian(data, 4));
    size_t at = 4;
    if (count < 0) {
        contents.damage = "a negative count";
        return contents;
    }
    // The loop ends at the first text the bytes left cannot hold.
    for (int32_t i = 0; i < count; ++i) {
        // The position never passes size, so this subtraction cannot wrap. The same holds for the
        // text length check.
        if (size - at < 2) {
            contents.damage = "cut inside a length";
            return contents;
        }
        const size_t length = littleEndian(data + at, 2);
        at += 2;
        if (size - at < length) {
            contents.damage = "cut inside a text";
            return contents;
        }
        contents.texts.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    if (contents.damage == nullptr && at != size) {
        contents.damage = "bytes after the last text";
    }
    return contents;
}

bool PaymentRecordFile::write(Vesk_Ext_DataStream& stream, const std::vector<std::string>& texts) {
    stream.clear();
    // Every length is checked before the first byte is written, so a refusal leaves no partial
    // content in the stream.
    for (const std::string& text : texts) {
        if (text.size() > kMaxTextBytes) {
            return false;
        }
    }
    stream.write_int32(static_cast<int>(texts.size()));
    for (const std::string& text : texts) {
        stream.write_utf8(text);
    }
    return true;
}

PaymentRecordFile::PaymentRecordFile(std::string path) : m_sPath(std::move(path)) {}

void PaymentRecordFile::load(Vesk_Ext_DataStream& stream, std::vector<std::string>& texts) {
    stream.clear();
    eng::FileUtils::getInstance()->purgeCachedEntries();
    if (!stream.load(m_sPath, false)) {
        return;
    }
    Contents contents = parse(stream.bytes().data(), stream.bytes().size());
    texts.insert(texts.end(), std::make_move_iterator(contents.texts.begin()),
                 std::make_move_iterator(contents.texts.end()));
    if (contents.damage == nullptr) {
        return;
    }
    const std::string aside = Vesk_IO::file_keep_aside(m_sPath);
    if (aside.empty()) {
        // Nothing resets this flag, so the block lasts as long as the object.
        m_bBlocked = true;
        ENG_LOG_ERROR("%s is damaged (%s) and cannot be kept aside: it is not written in this run", m_sPath.c_str(),
                      contents.damage);
        return;
    }
    // The strings were moved out one by one, but the vector keeps its size, so the number logged
    // is right.
    ENG_LOG_WARN("%s is damaged (%s): %zu whole texts read, the file kept as %s", m_sPath.c_str(), contents.damage,
                 contents.texts.size(), aside.c_str());
}

bool PaymentRecordFile::save(Vesk_Ext_DataStream& stream, const std::vector<std::string>& texts) {
    if (m_bBlocked || !write(stream, texts)) {
        return false;
    }
    return stream.save(m_sPath, false);
}
