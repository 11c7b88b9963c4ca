// The one-byte scrambler of saved files, Base64 and the block-cipher helpers.

#include "Vesk/Vesk_Helper.h"

#include <cstring>

#include "Vesk/AES.h"
#include "base/Log.h"

#ifndef VESK_CIPHER_KEY
#define VESK_CIPHER_KEY ""
#endif

// Only the first byte scrambles the save files; all sixteen feed the keyed
// XOR. Every build that reads the same files keeps these values.
const unsigned char Vesk_Helper::s_scrambleTable[16] = {0x5A, 0x3C, 0x96, 0xE1, 0x27, 0x8B, 0x4D, 0xF0,
                                                        0x13, 0x6E, 0xA5, 0xC8, 0x71, 0x0F, 0xB4, 0xD2};

namespace {

// The '=' at index 64 is not a digit. It is there so that base64Value returns 64 for padding, the
// value base64_decode tests for.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// The default cipher key: 16 characters and a terminating zero, from the
// build setting VESK_CIPHER_KEY (no value lives in the source tree).
struct DefaultKey {
    char text[17] = {};
    DefaultKey() {
        const char* configured = VESK_CIPHER_KEY;
        size_t n = std::strlen(configured);
        // At most 16 of the 17 zeroed bytes are filled, so text[16] stays zero and AES256_getKey
        // can read the buffer as a C string.
        std::memcpy(text, configured, n < 16 ? n : 16);
    }
};

// Built on first use, so the key is ready even for a caller that runs during static
// initialisation. AES256_setKey and AES256_getKey share this one object.
DefaultKey& defaultKey() {
    static DefaultKey key;
    return key;
}

// XOR with a fixed byte undoes itself, so this one loop serves both encryption and decryption:
// 0x41 ^ 0x5A is 0x1B, and 0x1B ^ 0x5A is 0x41 again. Each byte is read before it is written, so
// in and out may be the same buffer. A byte equal to k becomes zero, so the result needs its size
// kept beside it and can't be treated as a C string.
void scramble(const unsigned char* in, size_t size, unsigned char* out) {
    const unsigned char k = Vesk_Helper::s_scrambleTable[0];
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>(in[i] ^ k);
    }
}

unsigned char* scrambledCopy(const unsigned char* data, int size) {
    if (data == nullptr || size <= 0) {
        return nullptr;
    }
    // The caller owns this array and must release it with delete[]; no terminating zero is added.
    unsigned char* out = new unsigned char[static_cast<size_t>(size)];
    scramble(data, static_cast<size_t>(size), out);
    return out;
}

bool scrambleInto(const unsigned char* data, int size, unsigned char* out) {
    if (data == nullptr || out == nullptr || size < 1) {
        return false;
    }
    scramble(data, static_cast<size_t>(size), out);
    return true;
}

bool scrambleInPlace(std::string& text, int length) {
    size_t n = (length < 0 || static_cast<size_t>(length) > text.size()) ? text.size() : static_cast<size_t>(length);
    // Nothing to change, for an empty text or a length of 0. Otherwise only the first n bytes
    // change, so undoing a partial scramble takes the same length again.
    if (n < 1) {
        return false;
    }
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&text[0]);
    scramble(bytes, n, bytes);
    return true;
}

// The key to cipher with: `key`, else the default one; "" (logged) when
// neither is set.
std::string cipherKey(const std::string& key) {
    // A key passed in goes on at its full length; the cut to 16 bytes applies only to the stored
    // default.
    std::string k = key.empty() ? AES256_getKey() : key;
    if (k.empty()) {
        eng::Log::write(eng::LogLevel::Error, "Vesk_Helper",
                        "no cipher key: configure VESK_CIPHER_KEY or call AES256_setKey");
    }
    return k;
}

int base64Value(char c) {
    const char* p = std::strchr(kBase64, c);
    // strchr also finds the terminating zero of kBase64, so a NUL byte would come back as 65
    // without the extra test.
    return (p == nullptr || c == '\0') ? -1 : static_cast<int>(p - kBase64);
}

}  // namespace

unsigned char* Vesk_Helper::encryption(const unsigned char* data, int size) { return scrambledCopy(data, size); }

bool Vesk_Helper::encryption(const unsigned char* data, int size, unsigned char* out) {
    return scrambleInto(data, size, out);
}

bool Vesk_Helper::encryption(std::string& text, int length) { return scrambleInPlace(text, length); }

unsigned char* Vesk_Helper::decryption(const unsigned char* data, int size) { return scrambledCopy(data, size); }

bool Vesk_Helper::decryption(const unsigned char* data, int size, unsigned char* out) {
    return scrambleInto(data, size, out);
}

bool Vesk_Helper::decryption(std::string& text, int length) { return scrambleInPlace(text, length); }

std::string Vesk_Helper::encryption_ex(const std::string& text, const std::string& key) {
    unsigned char working[16];
    // The table fills all 16 bytes first, then the key overwrites the front. With a 3-byte key,
    // positions 0 to 2 come from the key and 3 to 15 from the table; text byte 16 starts again at
    // position 0. A second call with the same key restores the text.
    std::memcpy(working, s_scrambleTable, 16);
    // A binary key buffer, not a string.
    std::memcpy(working, key.data(), key.size() < 16 ? key.size() : 16);  // NOLINT(bugprone-not-null-terminated-result)
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ working[i % 16]);
    }
    return out;
}

std::string Vesk_Helper::base64_encode(std::string bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t left = bytes.size() - i;
        unsigned b0 = static_cast<unsigned char>(bytes[i]);
        unsigned b1 = left > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        unsigned b2 = left > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        // Missing bytes were set to 0 above, so the spare bits are zero. The single byte 65 gives
        // 65 >> 2 = 16 and (65 & 3) << 4 = 16, hence "QQ==".
        out += kBase64[b0 >> 2];
        out += kBase64[((b0 & 3) << 4) | (b1 >> 4)];
        out += left > 1 ? kBase64[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        out += left > 2 ? kBase64[b2 & 63] : '=';
    }
    return out;
}

std::string Vesk_Helper::base64_decode(std::string text) {
    // Characters outside the alphabet count as 0; a last group shorter than
    // four characters is ignored.
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        int v[4];
        for (int j = 0; j < 4; ++j) {
            v[j] = base64Value(text[i + static_cast<size_t>(j)]);
            if (v[j] < 0) {
                v[j] = 0;
            }
        }
        // The mask keeps the low eight bits, dropping those that went into the previous byte.
        // "QQ==" reads as 16, 16, 64, 64 and gives 16 * 4 + 16 / 16 = 65, then stops at the
        // padding test below.
        out += static_cast<char>((v[0] * 4 + v[1] / 16) & 0xFF);
        if (v[2] == 64 && v[3] == 64) {
            continue;
        }
        out += static_cast<char>((v[1] * 16 + v[2] / 4) & 0xFF);
        if (v[3] == 64) {
            continue;
        }
        out += static_cast<char>((v[2] * 64 + v[3]) & 0xFF);
    }
    return out;
}

void Vesk_Helper::AES256_setKey(const std::string& key) {
    DefaultKey& k = defaultKey();
    // Clearing first keeps the tail of a longer earlier key from surviving behind a shorter new
    // one, and keeps the last byte zero.
    std::memset(k.text, 0, sizeof k.text);
    std::memcpy(k.text, key.data(), key.size() < 16 ? key.size() : 16);
}

std::string AES256_getKey() { return std::string(defaultKey().text); }

std::string Vesk_Helper::AES256_encryptWithKey(const std::string& text, const std::string& key) {
    const std::string k = cipherKey(key);
    return k.empty() ? std::string() : AES(k).Cipher(text);
}

std::string Vesk_Helper::AES256_decryptWithKey(const std::string& text, const std::string& key) {
    const std::string k = cipherKey(key);
    if (k.empty()) {
        return std::string();
    }
    // InvCipher is given a copy, so the caller's text stays as it was.
    std::string work = text;
    return AES(k).InvCipher(work);
}

std::string Vesk_Helper::AES256_encryptToBase64WithKey(const std::string& text, const std::string& key) {
    // With no key the cipher step returns an empty string, and its Base64 form is empty too.
    return base64_encode(AES256_encryptWithKey(text, key));
}

std::string Vesk_Helper::AES256_decryptFromBase64WithKey(const std::string& text, const std::string& key) {
    return AES256_decryptWithKey(base64_decode(text), key);
}

std::string Vesk_Helper::AES256_encryptToBase64WithKey(const std::string& text) {
    // Text written here must be read by the one-argument decrypt while the same default key is
    // set; the two-argument pair uses the block cipher and can't read it.
    return base64_encode(encryption_ex(text, AES256_getKey()));
}

std::string Vesk_Helper::AES256_decryptFromBase64WithKey(const std::string& text) {
    return encryption_ex(base64_decode(text), AES256_getKey());
}
