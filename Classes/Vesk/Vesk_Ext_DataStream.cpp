/*
 * Turns numbers, texts and arrays into bytes at the end of one buffer, and reads them back from a
 * cursor. The stream stores no type marks, so a reader must make the calls that mirror the
 * writer's, in the same order. A short buffer gives zeros and not an error, and the cursor never
 * passes the end. load and parse replace the whole buffer and rewind it, while save and wrap hand
 * it out without changing it.
 */
#include "Vesk/Vesk_Ext_DataStream.h"

#include <cstring>
#include <memory>
#include <type_traits>

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

namespace {

const char* const kTag = "DataStream";

// The longest prefix of at most `limit` bytes that does not cut a UTF-8
// sequence: never ends on a lead byte whose continuation bytes are missing.
size_t utf8Prefix(const std::string& text, size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    // Step back over at most three continuation bytes to the start of the
    // sequence the limit cuts; text that is not UTF-8 is cut at the limit.
    for (size_t cut = limit; cut + 3 >= limit && cut > 0; --cut) {
        // text[cut] is the first byte left out; if it is not a continuation byte, the cut falls
        // between two characters. With a limit of 65,535 and a three-byte character starting at
        // 65,534, the loop rejects 65,535 and returns 65,534.
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) {
            return cut;
        }
    }
    return limit;
}

}  // namespace

Vesk_Ext_DataStream::~Vesk_Ext_DataStream() { clear(); }

void Vesk_Ext_DataStream::clear() {
    m_vBuffer.clear();
    m_nReadPos = 0;
}

int Vesk_Ext_DataStream::getLength() const { return static_cast<int>(m_vBuffer.size()); }

// Clamps the target to 0..size, where size itself is the end with nothing left to read. With 10
// bytes, whence 2 puts offset 0 on the last byte (9) and offset 1 at the end (10), while offset
// -20 stops at 0. An unknown whence leaves the cursor alone.
void Vesk_Ext_DataStream::seek(int offset, int whence) {
    if (m_vBuffer.empty()) {
        return;
    }
    const int64_t size = static_cast<int64_t>(m_vBuffer.size());
    int64_t position;
    switch (whence) {
    case 0:
        position = offset;
        break;
    case 1:
        position = static_cast<int64_t>(m_nReadPos) + offset;
        break;
    case 2:
        position = size - 1 + offset;
        break;
    default:
        return;
    }
    if (position < 0) {
        position = 0;
    }
    if (position > size) {
        position = size;
    }
    m_nReadPos = static_cast<uint32_t>(position);
}

// ---- writers --------------------------------------------------------------------------

void Vesk_Ext_DataStream::appendLittleEndian(uint64_t value, unsigned int bytes) {
    // Shifting makes the byte order the same on any host: 0x0102 in two bytes becomes 02, 01.
    for (unsigned int i = 0; i < bytes; ++i) {
        m_vBuffer.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

uint16_t Vesk_Ext_DataStream::countFor(size_t n, const char* what) {
    if (n > kMaxCount) {
        eng::Log::write(eng::LogLevel::Error, kTag, "%s of %zu entries cut to %u", what, n, kMaxCount);
        return static_cast<uint16_t>(kMaxCount);
    }
    return static_cast<uint16_t>(n);
}

void Vesk_Ext_DataStream::write_int8(signed char v) { appendLittleEndian(static_cast<unsigned char>(v), 1); }

void Vesk_Ext_DataStream::write_int16(short v) { appendLittleEndian(static_cast<uint16_t>(v), 2); }

void Vesk_Ext_DataStream::write_int32(int v) { appendLittleEndian(static_cast<uint32_t>(v), 4); }

void Vesk_Ext_DataStream::write(int v) { write_int32(v); }

void Vesk_Ext_DataStream::write_int64(long long v) { appendLittleEndian(static_cast<uint64_t>(v), 8); }

void Vesk_Ext_DataStream::write_float32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    appendLittleEndian(bits, 4);
}

void Vesk_Ext_DataStream::write_utf8(const std::string& text) {
    size_t n = text.size();
    if (n > kMaxCount) {
        n = utf8Prefix(text, kMaxCount);
        eng::Log::write(eng::LogLevel::Error, kTag, "text of %zu bytes cut to %zu", text.size(), n);
    }
    // At most 65,535 by now, so two bytes hold it. It counts bytes, not characters.
    appendLittleEndian(n, 2);
    m_vBuffer.insert(m_vBuffer.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void Vesk_Ext_DataStream::writeBytes(const unsigned char* data, unsigned int count) {
    if (data != nullptr) {
        m_vBuffer.insert(m_vBuffer.end(), data, data + count);
    }
}

// `data` may be null when count is 0, as for an empty vector, since the loop then never touches
// it; the pointer overloads do their own null checks.
template <typename T>
void Vesk_Ext_DataStream::writeCounted(const T* data, size_t count, const char* what) {
    const uint16_t n = countFor(count, what);
    appendLittleEndian(n, 2);
    for (uint16_t i = 0; i < n; ++i) {
        appendLittleEndian(static_cast<std::make_unsigned_t<T>>(data[i]), sizeof(T));
    }
}

// A null pointer writes nothing, not even a zero count, so no matching read may follow; a valid
// pointer with count 0 still writes the two count bytes.
void Vesk_Ext_DataStream::write(const unsigned char* data, unsigned int count) {
    if (data != nullptr) {
        writeCounted(data, count, "byte block");
    }
}

void Vesk_Ext_DataStream::write(const unsigned short* data, unsigned int count) {
    if (data != nullptr) {
        writeCounted(data, count, "array");
    }
}

void Vesk_Ext_DataStream::write(const unsigned int* data, unsigned int count) {
    if (data != nullptr) {
        writeCounted(data, count, "array");
    }
}

void Vesk_Ext_DataStream::write(const std::vector<int>& v) { writeCounted(v.data(), v.size(), "array"); }

void Vesk_Ext_DataStream::write(const std::vector<short>& v) { writeCounted(v.data(), v.size(), "array"); }

void Vesk_Ext_DataStream::write(const std::vector<signed char>& v) { writeCounted(v.data(), v.size(), "array"); }

void Vesk_Ext_DataStream::write(const time_t* time) {
    if (time != nullptr) {
        write_utf8(Vesk_Helper::time_ttos(time));
    }
}

// ---- readers --------------------------------------------------------------------------

void Vesk_Ext_DataStream::readBytes(unsigned char* dst, unsigned int count) {
    if (dst == nullptr) {
        return;
    }
    // All or nothing: a block that does not fit is zeroed and the cursor stays. With 3 bytes left
    // read_int32 gives 0, and a read_int16 after it still gets the next two. The sum is 64-bit so
    // that a large count cannot wrap.
    if (static_cast<uint64_t>(m_nReadPos) + count > m_vBuffer.size()) {
        std::memset(dst, 0, count);
        return;
    }
    std::memcpy(dst, m_vBuffer.data() + m_nReadPos, count);
    m_nReadPos += count;
}

uint64_t Vesk_Ext_DataStream::readLittleEndian(unsigned int bytes) {
    unsigned char raw[8] = {};
    readBytes(raw, bytes);
    uint64_t value = 0;
    for (unsigned int i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(raw[i]) << (8 * i);
    }
    return value;
}

// Restores the sign by going through the unsigned type of the same width: FF FF reads as 65,535
// and becomes -1 as a short.
template <typename T>
T Vesk_Ext_DataStream::readValue() {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(readLittleEndian(sizeof(T))));
}

// A count that does not fit reads as 0, so the text or array it belongs to comes out empty.
uint16_t Vesk_Ext_DataStream::read_count() { return static_cast<uint16_t>(readLittleEndian(2)); }

signed char Vesk_Ext_DataStream::read_int8() { return readValue<signed char>(); }

short Vesk_Ext_DataStream::read_int16() { return readValue<short>(); }

int Vesk_Ext_DataStream::read_int32() { return readValue<int>(); }

long long Vesk_Ext_DataStream::read_int64() { return readValue<long long>(); }

float Vesk_Ext_DataStream::read_float32() {
    uint32_t bits = static_cast<uint32_t>(readLittleEndian(4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Entries are read one at a time: those that fit whole are read, and once
// one does not fit every later one reads as 0 with the cursor at the end.
size_t Vesk_Ext_DataStream::entriesThatFit(size_t n, unsigned int width) const {
    // Relies on the cursor never being past the end, or this unsigned subtraction would wrap. seek
    // clamps it, the readers advance only by what fits, and clear resets it together with the
    // buffer.
    size_t left = (m_vBuffer.size() - m_nReadPos) / width;
    return n < left ? n : left;
}

// The text gets its stored length even when the bytes run out: a count of 5 with 3 bytes left
// gives those 3 and two NULs.
std::string Vesk_Ext_DataStream::read_utf8() {
    const size_t n = read_count();
    const size_t fit = entriesThatFit(n, 1);
    std::string text(reinterpret_cast<const char*>(m_vBuffer.data()) + m_nReadPos, fit);
    m_nReadPos += static_cast<uint32_t>(fit);
    text.append(n - fit, '\0');
    return text;
}

// The caller's count is only an output; its value on entry is not read. With a null argument
// nothing is consumed and the cursor stays.
template <typename T>
void Vesk_Ext_DataStream::readCounted(T* data, unsigned int* count) {
    if (data == nullptr || count == nullptr) {
        return;
    }
    *count = read_count();
    const size_t fit = entriesThatFit(*count, sizeof(T));
    for (size_t i = 0; i < *count; ++i) {
        data[i] = i < fit ? readValue<T>() : T(0);
    }
}

// Appends to v and does not clear it. A count of 4 ints with 10 bytes left gives two values and
// two zeros, and the last 2 bytes stay unread.
template <typename T>
void Vesk_Ext_DataStream::readCounted(std::vector<T>& v) {
    const size_t n = read_count();
    const size_t fit = entriesThatFit(n, sizeof(T));
    for (size_t i = 0; i < fit; ++i) {
        v.push_back(readValue<T>());
    }
    v.resize(v.size() + (n - fit), T(0));
}

void Vesk_Ext_DataStream::read(unsigned char* data, unsigned int* count) { readCounted(data, count); }

void Vesk_Ext_DataStream::read(unsigned short* data, unsigned int* count) { readCounted(data, count); }

void Vesk_Ext_DataStream::read(unsigned int* data, unsigned int* count) { readCounted(data, count); }

void Vesk_Ext_DataStream::read(std::vector<int>& v) { readCounted(v); }

void Vesk_Ext_DataStream::read(std::vector<short>& v) { readCounted(v); }

void Vesk_Ext_DataStream::read(std::vector<signed char>& v) { readCounted(v); }

std::vector<int> Vesk_Ext_DataStream::read_array_int32() {
    std::vector<int> v;
    read(v);
    return v;
}

std::vector<short> Vesk_Ext_DataStream::read_array_int16() {
    std::vector<short> v;
    read(v);
    return v;
}

std::vector<signed char> Vesk_Ext_DataStream::read_array_int8() {
    std::vector<signed char> v;
    read(v);
    return v;
}

void Vesk_Ext_DataStream::read(time_t* time) {
    if (time != nullptr) {
        Vesk_Helper::time_stot(read_utf8(), time);
    }
}

// ---- whole buffer ---------------------------------------------------------------------

bool Vesk_Ext_DataStream::load(const std::string& path, bool unscramble) {
    // Cleared first, so each failure below leaves an empty stream and not the old content.
    clear();
    std::string data = Vesk_IO::file_get_contents(path, 0, -1);
    if (data.empty()) {
        return false;
    }
    if (unscramble && !Vesk_Helper::decryption(data, -1)) {
        return false;
    }
    m_vBuffer.assign(data.begin(), data.end());
    return true;
}

bool Vesk_Ext_DataStream::save(const std::string& path, bool scramble) {
    if (m_vBuffer.empty()) {
        return true;
    }
    const int size = static_cast<int>(m_vBuffer.size());
    if (!scramble) {
        return Vesk_IO::file_put_contents(path, reinterpret_cast<const char*>(m_vBuffer.data()), size, "wb");
    }
    // The scrambled bytes go into a separate array owned here, so the buffer stays readable. The
    // same size is written, which requires the result to be as long as the input.
    std::unique_ptr<unsigned char[]> copy(Vesk_Helper::encryption(m_vBuffer.data(), size));
    if (!copy) {
        return false;
    }
    return Vesk_IO::file_put_contents(path, reinterpret_cast<const char*>(copy.get()), size, "wb");
}

bool Vesk_Ext_DataStream::parse(const std::string& bytes, bool unscramble) {
    clear();
    std::string copy = bytes;
    if (unscramble) {
        Vesk_Helper::decryption(copy, -1);
    }
    m_vBuffer.assign(copy.begin(), copy.end());
    return true;
}

bool Vesk_Ext_DataStream::wrap(std::string& out, bool scramble) const {
    // An empty stream leaves `out` as it was.
    if (m_vBuffer.empty()) {
        return true;
    }
    out.assign(m_vBuffer.begin(), m_vBuffer.end());
    if (scramble) {
        Vesk_Helper::encryption(out, -1);
    }
    return true;
}
