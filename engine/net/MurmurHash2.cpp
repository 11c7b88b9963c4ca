/*
 * Mixes the input four bytes at a time, folds in up to three remaining bytes and then scrambles
 * the result. Stored version keys are built from it, so a changed constant or step would orphan
 * them.
 */
#include "net/MurmurHash2.h"

namespace eng {

uint32_t MurmurHash2::hash32(const void* data, size_t length, uint32_t seed) {
    const uint32_t m = 0x5bd1e995u;
    const int r = 24;
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = seed ^ static_cast<uint32_t>(length);

    while (length >= 4) {
        // Little-endian read of four bytes, independent of alignment.
        uint32_t k = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                     (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        bytes += 4;
        length -= 4;
    }
    // With 7 bytes, one block leaves 3, and the cases fall through to fold in bytes 2, 1 and 0.
    switch (length) {
    case 3:
        h ^= static_cast<uint32_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= static_cast<uint32_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= static_cast<uint32_t>(bytes[0]);
        h *= m;
        break;
    default:
        break;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint32_t MurmurHash2::hashText(const std::string& text) {
    // Seed and length are equal here, so their XOR starts the hash at 0.
    return hash32(text.data(), text.size(), static_cast<uint32_t>(text.size()));
}

}  // namespace eng
