// Reads arbitrary bytes as a data stream: every reader, in an order the
// input chooses, must stay inside the buffer, and what it reads must write
// back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Vesk/Vesk_Ext_DataStream.h"
#include "base/Log.h"

namespace {

// Treats the input as a small program for the stream: the first byte sets how it is parsed, and
// the rest supplies both the choice of reader and the bytes that reader consumes. After each step
// the position is checked against the length. Strings and int arrays are also copied through a
// second stream, and the whole buffer is wrapped and parsed back at the end.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    Vesk_Ext_DataStream s;
    s.parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), (data[0] & 1) != 0);
    // The array readers get no capacity, only a pointer, so each buffer has room for 65535
    // elements. They are static to spare allocating them on every run.
    static std::vector<unsigned char> bytes(65535);
    static std::vector<unsigned short> shorts(65535);
    static std::vector<unsigned int> ints(65535);
    // The step limit guarantees an end, since a seek can move the position back over bytes already
    // read.
    for (int step = 0; step < 64 && s.tell() < static_cast<uint32_t>(s.getLength()); ++step) {
        // The cast keeps the remainder from going negative: a byte read as -1 becomes 255 and
        // picks case 3.
        switch (static_cast<uint8_t>(s.read_int8()) % 14) {
        case 0:
            s.read_int16();
            break;
        case 1:
            s.read_int32();
            break;
        case 2:
            s.read_int64();
            break;
        case 3:
            s.read_float32();
            break;
        case 4: {
            std::string text = s.read_utf8();
            Vesk_Ext_DataStream copy;
            copy.write_utf8(text);
            check(copy.read_utf8() == text);
            break;
        }
        case 5: {
            std::vector<int> v = s.read_array_int32();
            Vesk_Ext_DataStream copy;
            copy.write(v);
            check(copy.read_array_int32() == v);
            break;
        }
        case 6:
            s.read_array_int16();
            break;
        case 7:
            s.read_array_int8();
            break;
        case 8: {
            unsigned int count = 0;
            s.read(bytes.data(), &count);
            check(count <= 65535);
            break;
        }
        case 9: {
            unsigned int count = 0;
            s.read(shorts.data(), &count);
            break;
        }
        case 10: {
            unsigned int count = 0;
            s.read(ints.data(), &count);
            break;
        }
        case 11: {
            time_t t = 0;
            s.read(&t);
            break;
        }
        case 12: {
            int offset = s.read_int16();
            // The signed remainder runs from -3 to 3, so seek also meets origins that are
            // negative.
            s.seek(offset, s.read_int8() % 4);
            break;
        }
        default: {
            unsigned char raw[8];
            // Converted to unsigned first, so the count stays within the 8 bytes of raw: -1
            // becomes 4294967295, which leaves 3.
            s.readBytes(raw, static_cast<unsigned int>(s.read_int8()) % 9);
            break;
        }
        }
        check(s.tell() <= static_cast<uint32_t>(s.getLength()));
    }
    std::string wrapped;
    s.wrap(wrapped, true);
    Vesk_Ext_DataStream back;
    back.parse(wrapped, true);
    check(back.bytes() == s.bytes());
    return 0;
}
