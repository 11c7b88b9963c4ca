/*
 * Enciphers and deciphers strings in 16-byte blocks with round keys that the constructor expands
 * once. Cipher and InvCipher handle the filler and the stored length and pass each block to
 * Cipher_bin or InvCipher_bin, which run the round steps on a 4x4 state. The substitution tables
 * are computed on first use and shared by all objects. After construction the round keys are only
 * read, and the two directions use the same set in opposite order.
 */
#include "Vesk/AES.h"

#include <cstring>

namespace {

// Multiplies by x in GF(2^8): when the top bit is shifted out, 0x1B brings the result back into
// the field. So 0x57 gives 0xAE, and 0x80 gives 0x1B.
unsigned char xtime(unsigned char b) { return static_cast<unsigned char>((b << 1) ^ ((b & 0x80) ? 0x1B : 0x00)); }

// Full multiplication in GF(2^8), used only to build the S-boxes.
unsigned char gfMul(unsigned char a, unsigned char b) {
    unsigned char result = 0;
    // Each set bit of `a` adds, by XOR, the matching doubling of `b`; the loop ends once no bits
    // are left.
    while (a != 0) {
        if (a & 1) {
            result ^= b;
        }
        b = xtime(b);
        a >>= 1;
    }
    return result;
}

// The S-box: the multiplicative inverse in GF(2^8) followed by the affine
// transform; the inverse box is its permutation inverse.
struct Boxes {
    unsigned char Sbox[256];
    unsigned char InvSbox[256];
    Boxes() {
        for (int x = 0; x < 256; ++x) {
            unsigned char inv = 0;
            // The inverse is found by trying each y until the product is 1. Zero has no inverse
            // and keeps 0, which makes its S-box entry 0x63.
            for (int y = 1; y < 256 && x != 0; ++y) {
                if (gfMul(static_cast<unsigned char>(x), static_cast<unsigned char>(y)) == 1) {
                    inv = static_cast<unsigned char>(y);
                    break;
                }
            }
            unsigned char s = inv;
            unsigned char r = inv;
            // XORs the inverse with its rotations left by 1 to 4 bits. For x = 1 the inverse is 1,
            // the XOR gives 0x1F, and 0x63 turns that into 0x7C.
            for (int i = 0; i < 4; ++i) {
                r = static_cast<unsigned char>((r << 1) | (r >> 7));
                s ^= r;
            }
            s ^= 0x63;
            Sbox[x] = s;
            InvSbox[s] = static_cast<unsigned char>(x);
        }
    }
};

// The tables take many field multiplications to build, so one constant copy is kept for the whole
// run.
const Boxes& boxes() {
    static const Boxes b;
    return b;
}

const unsigned char kRcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

// The state is filled column by column: byte 6 of the block goes to row 2, column 1. storeState
// must use the same mapping, and KeyExpansion lays out its round keys to match.
void loadState(unsigned char state[4][4], const unsigned char* block) {
    for (int i = 0; i < 16; ++i) {
        state[i % 4][i / 4] = block[i];
    }
}

void storeState(const unsigned char state[4][4], unsigned char* block) {
    for (int i = 0; i < 16; ++i) {
        block[i] = state[i % 4][i / 4];
    }
}

}  // namespace

AES::AES(const std::string& key) {
    unsigned char k[16] = {};
    // A binary key buffer, not a string.
    std::memcpy(k, key.data(), key.size() < 16 ? key.size() : 16);  // NOLINT(bugprone-not-null-terminated-result)
    KeyExpansion(k, m_roundKeys);
}

// Looks at the low four bits of `a` only, so `a` must be below 16; the largest factor used here is
// 14. `b` may be any byte.
unsigned char AES::FFmul(unsigned char a, unsigned char b) {
    unsigned char result = 0;
    for (int i = 0; i < 4; ++i) {
        if (a & (1 << i)) {
            result ^= b;
        }
        b = xtime(b);
    }
    return result;
}

void AES::KeyExpansion(const unsigned char* key, unsigned char roundKeys[11][4][4]) {
    const Boxes& b = boxes();
    unsigned char w[44][4];
    for (int i = 0; i < 4; ++i) {
        std::memcpy(w[i], key + 4 * i, 4);
    }
    for (int i = 4; i < 44; ++i) {
        unsigned char t[4];
        std::memcpy(t, w[i - 1], 4);
        // Every fourth word is rotated by one byte, substituted and mixed with a round constant.
        // The index i / 4 - 1 runs from 0 at i = 4 to 9 at i = 40, which uses exactly the ten
        // constants.
        if (i % 4 == 0) {
            // t[0] is overwritten first, but its old value is still needed for t[3].
            unsigned char first = t[0];
            t[0] = static_cast<unsigned char>(b.Sbox[t[1]] ^ kRcon[i / 4 - 1]);
            t[1] = b.Sbox[t[2]];
            t[2] = b.Sbox[t[3]];
            t[3] = b.Sbox[first];
        }
        for (int j = 0; j < 4; ++j) {
            w[i][j] = static_cast<unsigned char>(w[i - 4][j] ^ t[j]);
        }
    }
    // Words become columns, so that AddRoundKey can combine key and state cell by cell.
    for (int round = 0; round < 11; ++round) {
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                roundKeys[round][r][c] = w[4 * round + c][r];
            }
        }
    }
}

void AES::SubBytes(State state) {
    const Boxes& b = boxes();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            state[r][c] = b.Sbox[state[r][c]];
        }
    }
}

void AES::InvSubBytes(State state) {
    const Boxes& b = boxes();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            state[r][c] = b.InvSbox[state[r][c]];
        }
    }
}

// Turns row r left by r places: row 1 goes from a b c d to b c d a, and row 0 stays. The temporary
// row keeps cells from being overwritten before they are read.
void AES::ShiftRows(State state) {
    for (int r = 1; r < 4; ++r) {
        unsigned char row[4];
        for (int c = 0; c < 4; ++c) {
            row[c] = state[r][(c + r) % 4];
        }
        std::memcpy(state[r], row, 4);
    }
}

void AES::InvShiftRows(State state) {
    for (int r = 1; r < 4; ++r) {
        unsigned char row[4];
        for (int c = 0; c < 4; ++c) {
            row[(c + r) % 4] = state[r][c];
        }
        std::memcpy(state[r], row, 4);
    }
}

void AES::MixColumns(State state) {
    for (int c = 0; c < 4; ++c) {
        // Each new cell depends on all four old cells of its column, so the column is copied
        // before it is written.
        unsigned char s[4] = {state[0][c], state[1][c], state[2][c], state[3][c]};
        for (int r = 0; r < 4; ++r) {
            state[r][c] =
                static_cast<unsigned char>(FFmul(2, s[r]) ^ FFmul(3, s[(r + 1) % 4]) ^ s[(r + 2) % 4] ^ s[(r + 3) % 4]);
        }
    }
}

// The factors 14, 11, 13 and 9 form the inverse of the 2, 3, 1, 1 matrix in MixColumns, so
// applying both restores the column.
void AES::InvMixColumns(State state) {
    for (int c = 0; c < 4; ++c) {
        unsigned char s[4] = {state[0][c], state[1][c], state[2][c], state[3][c]};
        for (int r = 0; r < 4; ++r) {
            state[r][c] = static_cast<unsigned char>(FFmul(14, s[r]) ^ FFmul(11, s[(r + 1) % 4]) ^
                                                     FFmul(13, s[(r + 2) % 4]) ^ FFmul(9, s[(r + 3) % 4]));
        }
    }
}

void AES::AddRoundKey(State state, const unsigned char roundKey[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            state[r][c] ^= roundKey[r][c];
        }
    }
}

void AES::Cipher_bin(unsigned char block[16]) const {
    unsigned char state[4][4];
    loadState(state, block);
    AddRoundKey(state, m_roundKeys[0]);
    for (int round = 1; round <= 10; ++round) {
        SubBytes(state);
        ShiftRows(state);
        // The last round has no MixColumns; InvCipher_bin relies on this by starting with a bare
        // AddRoundKey.
        if (round != 10) {
            MixColumns(state);
        }
        AddRoundKey(state, m_roundKeys[round]);
    }
    storeState(state, block);
}

void AES::InvCipher_bin(unsigned char block[16]) const {
    unsigned char state[4][4];
    loadState(state, block);
    AddRoundKey(state, m_roundKeys[10]);
    // Each pass undoes the shift and substitution of round + 1, then the key and column mix of
    // `round`. The key has to come off before InvMixColumns because it was added after the mix.
    // Round 0 added only a key, so there is no mix to undo.
    for (int round = 9; round >= 0; --round) {
        InvShiftRows(state);
        InvSubBytes(state);
        AddRoundKey(state, m_roundKeys[round]);
        if (round != 0) {
            InvMixColumns(state);
        }
    }
    storeState(state, block);
}

std::string AES::Cipher(const std::string& text) const {
    const size_t length = text.size();
    // Fills up so that text, filler and the 4 length bytes end on a block border. A length of 5
    // gets 7 filler bytes (16 in all), 12 gets none, and 13 gets 15 (32 in all). Empty text still
    // gives one block.
    const size_t filler = (16 - (length + 4) % 16) % 16;
    std::string out = text;
    out.append(filler, '8');
    const uint32_t stored = static_cast<uint32_t>(length);
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((stored >> (8 * i)) & 0xFF);
    }
    for (size_t at = 0; at < out.size(); at += 16) {
        Cipher_bin(reinterpret_cast<unsigned char*>(&out[at]));
    }
    return out;
}

std::string AES::InvCipher(std::string& text) const {
    // Only whole blocks carry the layout; anything else has no meaning.
    if (text.empty() || text.size() % 16 != 0) {
        return std::string();
    }
    for (size_t at = 0; at < text.size(); at += 16) {
        InvCipher_bin(reinterpret_cast<unsigned char*>(&text[at]));
    }
    // The last four deciphered bytes hold the plain length, lowest byte first, as Cipher wrote
    // them. They can be read only after the loop has reached the last block.
    const unsigned char* tail = reinterpret_cast<const unsigned char*>(text.data() + text.size() - 4);
    uint32_t stored = static_cast<uint32_t>(tail[0]) | static_cast<uint32_t>(tail[1]) << 8 |
                      static_cast<uint32_t>(tail[2]) << 16 | static_cast<uint32_t>(tail[3]) << 24;
    return stored > text.size() ? text : text.substr(0, stored);
}
