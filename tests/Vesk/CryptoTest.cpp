/*
 * Checks the text-protection helpers from the bottom up: base64, single AES blocks, the layout of
 * whole encrypted texts, the keyed helpers and the XOR scrambler. Known vectors pin the exact
 * bytes where there are some; elsewhere a text must survive the way there and back. The default
 * key outlives a single test, so a test that relies on it sets it first.
 */
#include <gtest/gtest.h>

#include "Vesk/AES.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

using H = Vesk_Helper;

// The first digit of a pair is the high half: "69" gives 6 * 16 + 9 = 105. An odd last digit is
// dropped, because the loop needs a whole pair.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(H::string_htoi(hex[i]) * 16 + H::string_htoi(hex[i + 1]));
    }
    return out;
}

// Tests set their own key; the build setting stays out of the tree.
const std::string kTestKey = VESK_TEST_CIPHER_KEY;

// One byte fills two characters and leaves two pads. All 256 bytes make 85 groups of three and one
// byte over, so 86 * 4 = 344 characters, and the lone last byte 255 gives the "/w==" at the end.
TEST(Base64, EncodesEveryByteValueAndDecodesItBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        const std::string one(1, static_cast<char>(b));
        const std::string encoded = H::base64_encode(one);
        ASSERT_EQ(encoded.size(), 4u);
        EXPECT_EQ(encoded.substr(2), "==");
        EXPECT_EQ(H::base64_decode(encoded), one) << b;
    }
    const std::string encoded = H::base64_encode(all);
    EXPECT_EQ(encoded.size(), 344u);
    EXPECT_EQ(encoded.substr(0, 8), "AAECAwQF");
    EXPECT_EQ(encoded.substr(encoded.size() - 8), "/P3+/w==");
    EXPECT_EQ(H::base64_decode(encoded), all);
}

TEST(Base64, KnownTextsAndPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(H::base64_encode(c.plain), c.encoded);
        EXPECT_EQ(H::base64_decode(c.encoded), c.plain);
    }
    // Padding does not end the text: decoding goes on with the next group.
    EXPECT_EQ(H::base64_decode("Zg==Zm8="), "ffo");
    EXPECT_EQ(H::base64_decode("Zm9"), "");  // incomplete group ignored
}

// The block calls work in place on exactly 16 bytes, so one buffer goes to the cipher text and
// back. Each key is 32 hex digits, 16 bytes, which makes this AES with a 128-bit key.
TEST(AESBlock, FipsVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    };
    for (const Case& c : cases) {
        AES aes(fromHex(c.key));
        std::string block = fromHex(c.plain);
        aes.Cipher_bin(reinterpret_cast<unsigned char*>(&block[0]));
        EXPECT_EQ(block, fromHex(c.cipher)) << c.key;
        aes.InvCipher_bin(reinterpret_cast<unsigned char*>(&block[0]));
        EXPECT_EQ(block, fromHex(c.plain)) << c.key;
    }
}

// Doubling 0x57 needs no reduction, while doubling 0x80 overflows the byte and leaves 0x1B. Factor
// 14 is 8 + 4 + 2, so its result is the XOR of three successive doublings: 0x1B, 0x36 and 0x6C.
TEST(AESBlock, FieldMultiplicationUsesFourBitsOfTheFirstFactor) {
    EXPECT_EQ(AES::FFmul(2, 0x57), 0xAE);
    EXPECT_EQ(AES::FFmul(3, 0x57), 0x57 ^ 0xAE);
    EXPECT_EQ(AES::FFmul(14, 0x80), 0x1B ^ 0x36 ^ 0x6C);
    EXPECT_EQ(AES::FFmul(0x12, 0x57), AES::FFmul(2, 0x57));  // high bits ignored
}

// A text is followed by filler and a four-byte length, rounded up to whole blocks. Length 12 fits
// exactly, 12 + 4 = 16; length 13 needs 17 bytes, so it takes 32 and has 15 bytes of filler.
TEST(AESLayout, LengthTrailerAndFiller) {
    struct Case {
        size_t length;
        size_t cipherLength;
        size_t filler;
    } cases[] = {{0, 16, 12}, {12, 16, 0}, {13, 32, 15}, {28, 32, 0}, {200, 208, 4}};
    AES aes(kTestKey);
    for (const Case& c : cases) {
        std::string plain(c.length, 'p');
        std::string cipher = aes.Cipher(plain);
        ASSERT_EQ(cipher.size(), c.cipherLength) << c.length;
        std::string work = cipher;
        // Undoing the blocks one at a time keeps the filler and the length in view; the keyed
        // decryption helper returns the plain text alone.
        for (size_t at = 0; at < work.size(); at += 16) {
            aes.InvCipher_bin(reinterpret_cast<unsigned char*>(&work[at]));
        }
        EXPECT_EQ(work.substr(c.length, c.filler), std::string(c.filler, '8'));
        const unsigned char* tail = reinterpret_cast<const unsigned char*>(work.data()) + work.size() - 4;
        // The length is stored low byte first: 200 is C8 00 00 00.
        EXPECT_EQ(tail[0] | tail[1] << 8 | tail[2] << 16 | tail[3] << 24, static_cast<int>(c.length));
    }
}

TEST(AESHelpers, RoundTripsAtEveryLengthUpToThreeHundred) {
    std::string plain;
    for (int n = 0; n <= 300; ++n) {
        const std::string cipher = H::AES256_encryptWithKey(plain, kTestKey);
        ASSERT_EQ(cipher.size() % 16, 0u);
        ASSERT_EQ(H::AES256_decryptWithKey(cipher, kTestKey), plain) << n;
        ASSERT_EQ(H::AES256_decryptFromBase64WithKey(H::AES256_encryptToBase64WithKey(plain, kTestKey), kTestKey),
                  plain);
        // 7 shares no factor with 256, so the low byte of n * 7 takes 256 different values before
        // it repeats. Appending after the checks keeps the text n bytes long in round n.
        plain += static_cast<char>(n * 7);  // every byte value, NUL included
    }
}

// The repeated text lines up with the blocks because the length goes behind it; a header in front
// would shift both halves.
TEST(AESHelpers, ECBGivesEqualBlocksForEqualPlainBlocks) {
    const std::string block(16, 'q');
    const std::string cipher = H::AES256_encryptWithKey(block + block, kTestKey);
    EXPECT_EQ(cipher.substr(0, 16), cipher.substr(16, 16));
    EXPECT_NE(H::AES256_encryptWithKey(block, kTestKey), H::AES256_encryptWithKey(block, "OtherKey12345678"));
}

TEST(AESHelpers, TheDefaultKeyIsASetting) {
    // An empty key argument stands for the default key. With that empty too, the call returns an
    // empty text and logs one line.
    H::AES256_setKey("");
    {
        eng::LogCapture log;
        EXPECT_EQ(H::AES256_encryptWithKey("data", ""), "");
        EXPECT_EQ(log.lineCount(), 1);
    }
    // The setting keeps the first sixteen characters, so this holds only while kTestKey has
    // exactly sixteen itself. A shorter key is stored as it is.
    H::AES256_setKey(kTestKey + "ignored beyond sixteen");
    EXPECT_EQ(AES256_getKey(), kTestKey);
    EXPECT_EQ(H::AES256_encryptWithKey("data", ""), H::AES256_encryptWithKey("data", kTestKey));
    H::AES256_setKey("short");
    EXPECT_EQ(AES256_getKey(), "short");
    // Put the shared default back, or later users of it would run with "short".
    H::AES256_setKey(kTestKey);
}

// These forms run no AES: they are the XOR with the default key, wrapped in base64. The explicit
// length 16 keeps the NUL inside the text.
TEST(AESHelpers, TheOneArgumentFormsAreTheKeyedXor) {
    H::AES256_setKey(kTestKey);
    const std::string text("payload\0with nul", 16);
    const std::string wrapped = H::AES256_encryptToBase64WithKey(text);
    EXPECT_EQ(wrapped, H::base64_encode(H::encryption_ex(text, kTestKey)));
    EXPECT_EQ(H::AES256_decryptFromBase64WithKey(wrapped), text);
}

// XOR with zero bytes shows the key stream itself: the key's own two characters, then the table's
// bytes at the same index, starting over at index 16.
TEST(Scrambler, KeyedXorUsesTheTableBeyondAShortKey) {
    const std::string text(20, '\0');
    const std::string out = H::encryption_ex(text, "ab");
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'b');
    EXPECT_EQ(static_cast<unsigned char>(out[2]), H::s_scrambleTable[2]);
    EXPECT_EQ(out[16], 'a');  // the key repeats every 16 bytes
    EXPECT_EQ(H::encryption_ex(out, "ab"), text);
}

// Each byte is XORed with the table's first byte. The count says how many leading bytes change: 0
// is refused, while -1 or a count past the end takes the whole text. An empty text is refused even
// with -1.
TEST(Scrambler, OneByteFormsAndTheirLimits) {
    const unsigned char k = H::s_scrambleTable[0];
    std::string text = "abc";
    EXPECT_FALSE(H::encryption(text, 0));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(H::encryption(text, 5));  // past the end: the whole text
    EXPECT_EQ(static_cast<unsigned char>(text[2]), static_cast<unsigned char>('c' ^ k));
    EXPECT_TRUE(H::decryption(text, -1));
    EXPECT_EQ(text, "abc");
    std::string partial = "abc";
    EXPECT_TRUE(H::encryption(partial, 1));
    EXPECT_EQ(partial.substr(1), "bc");
    std::string empty;
    EXPECT_FALSE(H::decryption(empty, -1));

    const unsigned char data[] = {1, 2};
    EXPECT_EQ(H::encryption(data, 0), nullptr);
    EXPECT_EQ(H::encryption(nullptr, 2), nullptr);
    // The pointer form returns a new array that the caller must free with delete[]; its input
    // stays as it was.
    unsigned char* copy = H::encryption(data, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[1], 2 ^ k);
    unsigned char back[2];
    EXPECT_TRUE(H::decryption(copy, 2, back));
    EXPECT_EQ(back[0], 1);
    EXPECT_FALSE(H::decryption(copy, 0, back));
    EXPECT_FALSE(H::encryption(copy, 2, nullptr));
    delete[] copy;
}

}  // namespace
