#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"

#include <gtest/gtest.h>

namespace {

void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t word)
{
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = std::uint8_t(word >> (8 * i));
}

std::vector<std::uint8_t> withSizeWord(std::vector<std::uint8_t> bytes, std::uint32_t sizeWord)
{
    putWord(bytes, 4, sizeWord);
    return bytes;
}

const GWAuditToken::Words kSender = {501, 501, 20, 501, 20, 4242, 100007, 3};

// A received message: a 24-byte header whose size word says sizeWord, the body up to the
// trailer at the next whole word, then a trailer with the format and size words and the sender's
// audit token at offset 20; cut to length bytes when given.
std::vector<std::uint8_t> message(std::uint32_t sizeWord, std::uint32_t format, std::uint32_t trailerSize,
                                  std::optional<std::size_t> length = std::nullopt)
{
    std::vector<std::uint8_t> bytes(24, 0);
    putWord(bytes, 4, sizeWord);
    const std::size_t trailer = (sizeWord + 3) & ~std::size_t(3);
    putWord(bytes, trailer, format);
    putWord(bytes, trailer + 4, trailerSize);
    putWord(bytes, trailer + 8, 77); // sequence number
    for (std::size_t i = 0; i < kSender.size(); ++i)
        putWord(bytes, trailer + 20 + 4 * i, kSender[i]);
    bytes.resize(std::max<std::size_t>(bytes.size(), trailer + trailerSize));
    if (length)
        bytes.resize(*length);
    return bytes;
}

} // namespace

// The token is read from a standard audit trailer only; anything short, foreign or claiming more
// than was received gives the all-zero token, never a read past the bytes.
TEST(HTAuditTokenHelpers, TokenFromMachTrailer)
{
    const GWAuditToken::Words zero{};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        GWAuditToken::Words expected;
    } cases[] = {
        {"header-only message", message(24, 0, 52), kSender},
        {"body of 26 bytes, trailer at 28", message(26, 0, 52), kSender},
        {"longer trailer", message(40, 0, 68), kSender},
        {"foreign trailer format", message(24, 1, 52), zero},
        {"trailer without the audit token", message(24, 0, 44), zero},
        {"trailer cut after 40 bytes", message(24, 0, 52, 24 + 40), zero},
        {"trailer cut after its size word", message(24, 0, 52, 24 + 8), zero},
        {"trailer cut inside its size word", message(24, 0, 52, 24 + 6), zero},
        {"size word past the bytes", withSizeWord(message(24, 0, 52), 0xFFFFFFFF), zero},
        {"no size word", std::vector<std::uint8_t>(7, 0), zero},
        {"nothing", {}, zero},
    };
    for (const Case& c : cases) {
        auto token = HTAuditTokenFromMachTrailer(c.bytes);
        ASSERT_NE(token, nullptr) << c.what;
        EXPECT_EQ(token->words(), c.expected) << c.what;
    }
}

// Entitlements come from the registry of the token's process.
TEST(HTAuditTokenHelpers, Entitlements)
{
    auto token = GWAuditToken::tokenWithWords(kSender);
    GWEntitlementsRegistry::sharedInstance()->setEntitlementsForAuditToken(
        token, FNValue::dictionary({{"com.varnel.hearth.allow", true}, {"com.varnel.hearth.level", 3}}));
    EXPECT_TRUE(HTAuditTokenHasEntitlement(token, "com.varnel.hearth.allow"));
    EXPECT_FALSE(HTAuditTokenHasEntitlement(token, "com.varnel.hearth.level"));
    EXPECT_EQ(HTAuditTokenCopyEntitlementValue(token, "com.varnel.hearth.level"), FNValue(3));
    EXPECT_TRUE(HTAuditTokenCopyEntitlementValue(token, "com.varnel.hearth.other").isNull());
}

// Before the registry exists no token names an application; asking makes nothing.
TEST(HTAuditTokenHelpers, NoApplicationForAuditTokenBeforeTheRegistry)
{
    auto token = GWAuditToken::tokenWithWords(kSender);
    EXPECT_EQ(HTApplicationForAuditToken(token), nullptr);
    EXPECT_EQ(HTApplicationController::sharedInstanceIfExists(), nullptr) << "asking made the registry";
    EXPECT_EQ(HTApplicationForAuditToken(nullptr), nullptr);
}
