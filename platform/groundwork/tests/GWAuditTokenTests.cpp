#include "foundation/FNLog.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"

#include <gtest/gtest.h>

// The 32 bytes of a message trailer read as eight little-endian words, in the kernel's order.
TEST(GWAuditToken, ReadsTheWordsOfTheBytes)
{
    FNData bytes(32);
    for (std::size_t word = 0; word < 8; ++word) {
        bytes[word * 4] = static_cast<std::uint8_t>(word + 1);
        bytes[word * 4 + 3] = 0x80;
    }
    auto token = GWAuditToken::tokenWithBytes(bytes);
    ASSERT_TRUE(token);
    const GWAuditToken::Fields fields = token->fields();
    EXPECT_EQ(fields.auid, 0x80000001u);
    EXPECT_EQ(fields.euid, 0x80000002u);
    EXPECT_EQ(fields.egid, 0x80000003u);
    EXPECT_EQ(fields.ruid, 0x80000004u);
    EXPECT_EQ(fields.rgid, 0x80000005u);
    EXPECT_EQ(fields.pid, static_cast<std::int32_t>(0x80000006u));
    EXPECT_EQ(fields.asid, 0x80000007u);
    EXPECT_EQ(fields.pidVersion, 0x80000008u);
    EXPECT_EQ(token->bytes(), bytes);
    EXPECT_TRUE(token->isEqual(GWAuditToken::tokenWithFields(fields).get()));
}

// A token of any other size is refused with a log line, not read short or past its end.
TEST(GWAuditToken, RefusesWrongSizes)
{
    FNLogCapture log;
    for (std::size_t size : {0, 31, 33, 52}) {
        EXPECT_EQ(GWAuditToken::tokenWithBytes(FNData(size)), nullptr) << size;
    }
    EXPECT_EQ(log.countContaining("Refusing an audit token"), 4u);
}

// Tokens are values: equal words, equal tokens and hashes; the description names the process.
TEST(GWAuditToken, IsAValue)
{
    auto a = GWAuditToken::tokenWithFields({.euid = 501, .egid = 20, .pid = 42, .pidVersion = 3});
    auto b = GWAuditToken::tokenWithFields({.euid = 501, .egid = 20, .pid = 42, .pidVersion = 3});
    auto reused = GWAuditToken::tokenWithFields({.euid = 501, .egid = 20, .pid = 42, .pidVersion = 4});
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(reused.get()));
    EXPECT_EQ(a->pid(), 42);
    EXPECT_NE(a->description().find("; pid = 42; pidversion = 3; euid = 501; egid = 20>"), std::string::npos)
        << a->description();
}

// Entitlements are answered for the whole token the scene server entered them for: a token of the
// same pid with another pid version or user is a stranger. Only a true boolean counts.
TEST(GWEntitlementsRegistry, AnswersByTheWholeToken)
{
    auto registry = GWEntitlementsRegistry::sharedInstance();
    auto token = GWAuditToken::tokenWithFields({.euid = 501, .pid = 42, .pidVersion = 3});
    registry->setEntitlementsForAuditToken(token, FNValue::dictionary({{"com.varnel.granted", true},
                                                                        {"com.varnel.denied", false},
                                                                        {"com.varnel.truthy", "YES"},
                                                                        {"com.varnel.list", FNValue::array({"a"})}}));
    auto same = GWAuditToken::tokenWithFields({.euid = 501, .pid = 42, .pidVersion = 3});
    auto stranger = GWAuditToken::tokenWithFields({.pid = 43});
    auto otherVersion = GWAuditToken::tokenWithFields({.euid = 501, .pid = 42, .pidVersion = 4});
    auto otherUser = GWAuditToken::tokenWithFields({.euid = 0, .pid = 42, .pidVersion = 3});
    struct Case {
        std::shared_ptr<GWAuditToken> token;
        const char* entitlement;
        bool has;
    };
    const Case cases[] = {
        {same, "com.varnel.granted", true},          {token, "com.varnel.denied", false},
        {token, "com.varnel.truthy", false},         {token, "com.varnel.missing", false},
        {stranger, "com.varnel.granted", false},     {nullptr, "com.varnel.granted", false},
        {otherVersion, "com.varnel.granted", false}, {otherUser, "com.varnel.granted", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GWAuditTokenTaskHasEntitlement(c.token, c.entitlement), c.has) << c.entitlement;
    EXPECT_EQ(GWAuditTokenTaskCopyEntitlementValue(token, "com.varnel.list"), FNValue::array({"a"}));
    EXPECT_TRUE(GWAuditTokenTaskCopyEntitlementValue(otherVersion, "com.varnel.list").isNull());

    // A wrong-typed table is refused and keeps what the process had; removal by another token of
    // the pid forgets nothing, by its own forgets it.
    FNLogCapture log;
    registry->setEntitlementsForAuditToken(token, FNValue("com.varnel.granted"));
    EXPECT_TRUE(log.contains("Refusing entitlements for pid 42"));
    EXPECT_TRUE(GWAuditTokenTaskHasEntitlement(token, "com.varnel.granted"));
    registry->removeEntitlementsForAuditToken(otherVersion);
    EXPECT_TRUE(GWAuditTokenTaskHasEntitlement(token, "com.varnel.granted"));
    registry->removeEntitlementsForAuditToken(token);
    EXPECT_FALSE(GWAuditTokenTaskHasEntitlement(token, "com.varnel.granted"));
}
