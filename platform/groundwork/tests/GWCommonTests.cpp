#include "groundwork/GWAuditToken.h"
#include "groundwork/GWCommon.h"
#include "groundwork/GWHashBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

// Rounding noise compares equal, a real difference does not, and NaN equals nothing.
TEST(GWCommon, TolerantFloatComparisons)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double quarterTurnInFloat = static_cast<float>(std::numbers::pi / 2);
    struct Case {
        double a, b;
        bool equal, less, greater;
    };
    const Case cases[] = {
        {quarterTurnInFloat, std::numbers::pi / 2, true, false, false},
        {0.1 + 0.2, 0.3, true, false, false},
        {375.0, 375.0001, true, false, false}, // one part in a million of the larger
        {375.0, 375.01, false, true, false},
        {1e-7, 0, true, false, false},
        {-1e-3, 0, false, true, false},
        {nan, nan, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GWFloatEqualToFloat(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(GWFloatLessThanFloat(c.a, c.b), c.less) << c.a << " " << c.b;
        EXPECT_EQ(GWFloatGreaterThanFloat(c.a, c.b), c.greater) << c.a << " " << c.b;
        EXPECT_EQ(GWFloatLessThanOrEqualToFloat(c.a, c.b), c.less || c.equal) << c.a << " " << c.b;
        EXPECT_EQ(GWFloatGreaterThanOrEqualToFloat(c.a, c.b), c.greater || c.equal) << c.a << " " << c.b;
    }
    EXPECT_TRUE(GWFloatIsZero(-1e-9));
    EXPECT_FALSE(GWFloatIsZero(0.001));
}

// Two absent objects are equal; one absent is not; present ones compare by isEqual.
TEST(GWCommon, EqualObjects)
{
    auto a = GWAuditToken::tokenWithFields({.pid = 1});
    auto alsoA = GWAuditToken::tokenWithFields({.pid = 1});
    auto b = GWAuditToken::tokenWithFields({.pid = 2});
    std::shared_ptr<GWAuditToken> none;
    EXPECT_TRUE(GWEqualObjects(a, alsoA));
    EXPECT_FALSE(GWEqualObjects(a, b));
    EXPECT_FALSE(GWEqualObjects(a, none));
    EXPECT_FALSE(GWEqualObjects(none, a));
    EXPECT_TRUE(GWEqualObjects(none, none));
}

// Durations read as hours, minutes and seconds; nonsense reads as zero.
TEST(GWCommon, FormattedTimeFromSeconds)
{
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"}, {59.9, "00:00:59"}, {3725, "01:02:05"}, {90000, "25:00:00"},
        {-5, "00:00:00"}, {std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GWFormattedTimeFromSeconds(seconds), text) << seconds;
    EXPECT_STREQ(GWStringFromBOOL(true), "YES");
    EXPECT_STREQ(GWStringFromBOOL(false), "NO");
}

// The combined hash follows the parts in order, and equal parts give equal hashes.
TEST(GWHashBuilder, CombinesPartsInOrder)
{
    auto hashOf = [](const std::string& first, std::int64_t second) {
        GWHashBuilder builder;
        builder.appendString(first).appendInteger(second).appendDouble(-0.0).appendObject(nullptr);
        return builder.hash();
    };
    EXPECT_EQ(hashOf("role", 2), hashOf("role", 2));
    EXPECT_NE(hashOf("role", 2), hashOf("role", 3));
    GWHashBuilder ab, ba, zero, negativeZero;
    ab.appendInteger(1).appendInteger(2);
    ba.appendInteger(2).appendInteger(1);
    EXPECT_NE(ab.hash(), ba.hash());
    EXPECT_EQ(zero.appendDouble(0.0).hash(), negativeZero.appendDouble(-0.0).hash());
}

// Tests can decide the debugger answer; without a decision a test run has no debugger attached.
TEST(GWCommon, IsBeingDebugged)
{
    EXPECT_FALSE(GWIsBeingDebugged());
    GWSetIsBeingDebuggedForTesting(true);
    EXPECT_TRUE(GWIsBeingDebugged());
    GWSetIsBeingDebuggedForTesting(std::nullopt);
    EXPECT_FALSE(GWIsBeingDebugged());
}
