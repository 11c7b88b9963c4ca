#pragma once
// AES-128 (FIPS-197) on 16-byte blocks, with the framework's cipher-text
// layout: plain text, '8' filler bytes, then the plain length as 32 bits
// little-endian, enciphered block by block (ECB, no chaining).

#include <cstdint>
#include <string>

class AES {
public:
    // Only the first 16 bytes of the key count; a shorter key is padded
    // with zero bytes.
    explicit AES(const std::string& key);
    virtual ~AES() = default;

    std::string Cipher(const std::string& text) const;
    // Deciphers `text` in place and returns the stored length's worth of it
    // (all of it when the stored length is larger).
    std::string InvCipher(std::string& text) const;

    void Cipher_bin(unsigned char block[16]) const;
    void InvCipher_bin(unsigned char block[16]) const;

    static unsigned char FFmul(unsigned char a, unsigned char b);

private:
    using State = unsigned char[4][4];
    void KeyExpansion(const unsigned char* key, unsigned char roundKeys[11][4][4]);
    static void SubBytes(State state);
    static void InvSubBytes(State state);
    static void ShiftRows(State state);
    static void InvShiftRows(State state);
    static void MixColumns(State state);
    static void InvMixColumns(State state);
    static void AddRoundKey(State state, const unsigned char roundKey[4][4]);

    unsigned char m_roundKeys[11][4][4];
};
