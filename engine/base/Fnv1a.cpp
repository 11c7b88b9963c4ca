/*
 * XORs in each byte as unsigned, so none sign-extends, then multiplies modulo 2^64.
 */
#include "base/Fnv1a.h"

namespace eng {

uint64_t Fnv1a::hash64(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace eng
