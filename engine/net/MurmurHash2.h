#pragma once
// MurmurHash2, 32-bit (Austin Appleby's public-domain algorithm), as the
// resource update manager uses it to key its stored versions by URL.

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class MurmurHash2 {
public:
    static uint32_t hash32(const void* data, size_t length, uint32_t seed);
    // The hash of a text with its length as the seed.
    static uint32_t hashText(const std::string& text);
};

}  // namespace eng
