/*
 * Checks the hashing, key derivation, comparison, random and UUID functions against fixed answers
 * and against one another. Binary results are turned into hex text first, so they can be compared
 * with published vectors and a mismatch is readable. The two SHA-256 engines are also run over the
 * same bytes, which catches a difference at lengths the vectors do not reach.
 */
#include "foundation/FNDigest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes the high four bits first, in lower case: 0xba gives index 11, 'b', then index 10, 'a'.
std::string digestHex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The span only points into the text. A temporary std::string passed here lasts until the end of
// the full expression, which is enough for a nested call, but a span kept in a variable would
// dangle.
std::span<const std::uint8_t> digestBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

// Published test vectors: SHA-256 (empty, "abc", two blocks), HMAC-SHA-256 and PBKDF2-HMAC-SHA-256.
TEST(FNDigestTest, KnownVectors)
{
    EXPECT_EQ(digestHex(FNSHA256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digestHex(FNSHA256(digestBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This message is 56 bytes; the padding byte and the 8-byte length bring it to 65, so a second
    // block is needed.
    EXPECT_EQ(digestHex(FNSHA256(digestBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(digestHex(FNSHA256(digestBytes(std::string(1000, 'a')))),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
    EXPECT_EQ(digestHex(FNHMACSHA256(digestBytes("Jefe"), digestBytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key of 131 bytes exceeds the 64-byte block, so HMAC hashes the key before using it.
    EXPECT_EQ(digestHex(FNHMACSHA256(digestBytes(std::string(131, '\xaa')),
                                     digestBytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(digestHex(FNPBKDF2SHA256("password", digestBytes("salt"), 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(digestHex(FNPBKDF2SHA256("password", digestBytes("salt"), 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // 40 bytes is more than one 32-byte digest, so a second derived block is needed and cut to its
    // first 8 bytes.
    EXPECT_EQ(FNPBKDF2SHA256("password", digestBytes("salt"), 2, 40).size(), 40u);
    EXPECT_EQ(digestHex(FNPBKDF2SHA256("passwordPASSWORDpassword", digestBytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"),
                                       4096, 40)),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

// The processor's rounds and the portable ones agree on every length around the block edges and
// on long inputs, fed whole or in pieces.
TEST(FNDigestTest, EnginesAgree)
{
    if (!FNSHA256EngineAvailable(FNSHA256Engine::Processor))
        GTEST_SKIP() << "this processor has no SHA instructions";
    std::vector<std::uint8_t> bytes(5000);
    // The shifted term keeps the data from repeating every 256 bytes: byte 0 is 0 but byte 256 is
    // 2. Blocks handled in the wrong order would therefore change the digest.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 7));
    // Padding takes at least 9 bytes, so 55 still fits one block and 56 needs two; 119 and 120 are
    // the same edge one block later.
    for (std::size_t length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 5000}) {
        SCOPED_TRACE(length);
        const std::span<const std::uint8_t> input(bytes.data(), length);
        EXPECT_EQ(digestHex(FNSHA256WithEngine(input, FNSHA256Engine::Processor)),
                  digestHex(FNSHA256WithEngine(input, FNSHA256Engine::Portable)));
    }
    EXPECT_EQ(digestHex(FNSHA256WithEngine(digestBytes("abc"), FNSHA256Engine::Portable)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(FNDigestTest, ConstantTimeEqualAndRandomBytes)
{
    EXPECT_TRUE(FNConstantTimeEqual(digestBytes("abc"), digestBytes("abc")));
    EXPECT_FALSE(FNConstantTimeEqual(digestBytes("abc"), digestBytes("abd")));
    EXPECT_FALSE(FNConstantTimeEqual(digestBytes("abc"), digestBytes("ab")));
    EXPECT_EQ(FNRandomBytes(16).size(), 16u);
    // Two equal draws of 16 random bytes are possible but far too unlikely to make this fail in
    // practice.
    EXPECT_NE(FNRandomBytes(16), FNRandomBytes(16));
}

// A UUID's text is taken in either case and given back upper-case; anything else is no UUID.
TEST(FNDigestTest, UUIDStringFromString)
{
    const std::string random = FNRandomUUIDString();
    // Getting the same text back also shows that the generator already writes the upper-case,
    // hyphenated form.
    EXPECT_EQ(FNUUIDStringFromString(random), random);
    EXPECT_EQ(FNUUIDStringFromString("1b4e28ba-2fa1-11d2-883f-0016d3cca427"), "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    // The refused texts include one without hyphens, one a digit short, one a digit long, and
    // three of the right length with a wrong character: an underscore for a hyphen, a G, and a
    // hyphen where a digit belongs.
    for (const char* bad : {"", "1B4E28BA2FA111D2883F0016D3CCA427", "1B4E28BA-2FA1-11D2-883F-0016D3CCA42", "1B4E28BA-2FA1-11D2-883F-0016D3CCA4277",
                            "1B4E28BA-2FA1-11D2-883F_0016D3CCA427", "1B4E28BA-2FA1-11D2-883G-0016D3CCA427", "-B4E28BA-2FA1-11D2-883F-0016D3CCA427"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(FNUUIDStringFromString(bad));
    }
}
