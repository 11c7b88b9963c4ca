#pragma once
// The 64-bit FNV-1a hash of a byte string: a checksum that shows damage
// (the save journal) and a short stable name for a text (the orders the
// game makes up). Not for anything an attacker chooses to collide.

#include <cstdint>
#include <string>

namespace eng {

class Fnv1a {
public:
    Fnv1a() = delete;

    static uint64_t hash64(const std::string& bytes);
};

}  // namespace eng
