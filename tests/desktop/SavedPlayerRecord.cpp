/*
 * Loads a saved game file into a SavedPlayerRecord: the whole file is read, unscrambled in place,
 * then decoded front to back through one cursor. The bytes carry no field names or offsets, so the
 * order of the reads is the format, and one read added, dropped or moved shifts every value after
 * it. A failure returns false with the reason in *error.
 */
#include "SavedPlayerRecord.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "Vesk/Vesk_Helper.h"

namespace orbis {
namespace test {
namespace {

// Little-endian values from the front of the bytes; false once a value
// does not fit whole in what is left.
class Fields {
public:
    // Only a reference is kept, so the string must outlive this reader.
    explicit Fields(const std::string& bytes) : m_bytes(bytes) {}

    // The byte is signed: 0xFF reads as -1.
    bool int8(int* out) {
        uint64_t v = 0;
        if (!take(1, &v)) return false;
        *out = static_cast<signed char>(static_cast<unsigned char>(v));
        return true;
    }
    bool flag(bool* out) {
        int v = 0;
        if (!int8(&v)) return false;
        *out = v != 0;
        return true;
    }
    bool int32(int* out) {
        uint64_t v = 0;
        if (!take(4, &v)) return false;
        *out = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    // A 16-bit byte count, then the bytes.
    bool text(std::string* out) {
        uint64_t n = 0;
        if (!take(2, &n) || n > m_bytes.size() - m_at) return false;
        *out = m_bytes.substr(m_at, n);
        m_at += n;
        return true;
    }
    // A 32-bit count of entries of `entryBytes` each, that must fit.
    bool count(size_t entryBytes, int* out) {
        // A negative count is refused before the cast to size_t would make it huge. Three 18-byte
        // entries need 54 bytes left, so a damaged count fails here, before the caller sizes a
        // vector by it.
        return int32(out) && *out >= 0 && static_cast<size_t>(*out) * entryBytes <= m_bytes.size() - m_at;
    }
    bool skip(size_t n) {
        if (n > m_bytes.size() - m_at) return false;
        m_at += n;
        return true;
    }
    size_t left() const { return m_bytes.size() - m_at; }

private:
    bool take(size_t n, uint64_t* out) {
        if (n > m_bytes.size() - m_at) return false;
        uint64_t v = 0;
        // Bytes 2C 01 give 0x2C + (0x01 << 8) = 300. Without the cast to unsigned char, a byte
        // from 0x80 up could sign-extend and set the higher bits.
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += n;
        *out = v;
        return true;
    }

    const std::string& m_bytes;
    // Stays within the size, since each advance is checked first; the subtractions from the size
    // therefore cannot wrap.
    size_t m_at = 0;
};

// Bytes of one entry of the lists whose entries are not read one by one.
constexpr size_t kAchievementBytes = 4 * 4;
constexpr size_t kGuideBytes = 4;
// Four 32-bit values and two flags, 18 bytes; must match the reads in decode's level loop, which
// relies on this size for its bounds.
constexpr size_t kLevelBytes = 4 * 4 + 2;
constexpr size_t kToolBytes = 3 * 4;
constexpr size_t kPetBytes = 2 * 4 + 3;

bool decode(const std::string& bytes, SavedPlayerRecord* r, std::string* error) {
    Fields in(bytes);
    const auto fail = [error](const char* where) {
        *error = std::string("the record ends inside ") + where;
        return false;
    };
    if (!in.int8(&r->headIcon) || !in.text(&r->version)) return fail("the head icon and version");
    if (!in.count(kAchievementBytes, &r->achievements) || !in.skip(r->achievements * kAchievementBytes))
        return fail("the achievements");
    if (!in.text(&r->userName) || !in.int32(&r->lives) || !in.int32(&r->nextLifeTime)) return fail("the lives");
    if (!in.int32(&r->gold) || !in.int32(&r->silver) || !in.int32(&r->macaron1) || !in.int32(&r->macaron2) ||
        !in.int32(&r->prestige) || !in.flag(&r->socialReward))
        return fail("the balances");
    int guides = 0;
    if (!in.count(kGuideBytes, &guides)) return fail("the tutorial steps");
    r->guides.resize(static_cast<size_t>(guides));
    // The results can be ignored: count() has already made sure that these entries fit.
    for (int& guide : r->guides) in.int32(&guide);
    int levels = 0;
    if (!in.count(kLevelBytes, &levels)) return fail("the level records");
    r->levels.resize(static_cast<size_t>(levels));
    for (SavedPlayerRecord::Level& level : r->levels) {
        in.int32(&level.id);
        in.int32(&level.score);
        in.int32(&level.stars);
        in.int32(&level.reserved);
        in.flag(&level.starTotal);
        in.flag(&level.hideDone);
    }
    if (!in.count(kToolBytes, &r->tools) || !in.skip(r->tools * kToolBytes)) return fail("the tools");
    if (!in.count(kPetBytes, &r->pets) || !in.skip(r->pets * kPetBytes)) return fail("the pets");
    if (!in.int32(&r->ladderScore)) return fail("the ladder score");
    // Leftover bytes mean the layout read here is not the one written, even though every read
    // succeeded.
    if (in.left() != 0) {
        *error = std::to_string(in.left()) + " bytes follow the ladder score";
        return false;
    }
    return true;
}

}  // namespace

// The pointer leads into `levels` and dies when that vector is changed; an id with no record gives
// nullptr.
const SavedPlayerRecord::Level* SavedPlayerRecord::level(int id) const {
    for (const Level& l : levels) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

// *out stays untouched if the file cannot be opened or unscrambled, but a failure in decode leaves
// it partly filled.
bool SavedPlayerRecord::read(const std::string& path, SavedPlayerRecord* out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "no file " + path;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty() || !Vesk_Helper::decryption(bytes, -1)) {
        *error = path + " does not unscramble";
        return false;
    }
    *out = SavedPlayerRecord();
    return decode(bytes, out, error);
}

}  // namespace test
}  // namespace orbis
