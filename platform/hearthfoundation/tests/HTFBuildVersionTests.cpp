/*
 * Checks that build strings parse, print back unchanged and order by their parts. The comparisons
 * rest on the parsing, as they use the parsed receiver without a null check.
 */
#include "hearthfoundation/HTFBuildVersion.h"

#include <gtest/gtest.h>

// Builds read back as they were written; anything else is not a build.
TEST(HTFBuildVersion, Parsing)
{
    for (const char* good : {"13A297", "11D100", "14A5261v", "9B1", "12AB34"})
        EXPECT_EQ(HTFBuildVersion::withString(good)->stringRepresentation(), good);
    // Each breaks the form of number, capital letters, number and optional small letter: a part is
    // missing, a letter has the wrong case, a space or dot intrudes, or the number exceeds 32
    // bits.
    for (const char* bad : {"", "13", "A297", "13A", "13a297", "13A297X", " 13A297", "99999999999A1", "13A2.97"})
        EXPECT_EQ(HTFBuildVersion::withString(bad), nullptr) << bad;
}

// Each precision looks at its own parts; numbers compare as numbers.
TEST(HTFBuildVersion, ComparisonByPrecision)
{
    using R = FNComparisonResult;
    struct Case {
        const char* receiver;
        const char* other;
        int precision;
        R result;
    };
    // Plain text order would fail here: 99 comes before 205 although '9' sorts after '2', and Z
    // comes before AA because fewer letters rank lower. The suffix of 13A297a counts at exact
    // precision only, and major precision ignores all after the 13.
    const Case cases[] = {
        {"11D100", "13A297", HTFBuildVersionPrecisionExact, R::Ascending},
        {"13A297", "13A297", HTFBuildVersionPrecisionExact, R::Same},
        {"13A99", "13A205", HTFBuildVersionPrecisionBuild, R::Ascending},
        {"13B1", "13A205", HTFBuildVersionPrecisionBuild, R::Descending},
        {"13Z9", "13AA1", HTFBuildVersionPrecisionBuild, R::Ascending},
        {"13A297", "13A297a", HTFBuildVersionPrecisionExact, R::Ascending},
        {"13A297", "13A297a", HTFBuildVersionPrecisionBuild, R::Same},
        {"13A100", "13C900", HTFBuildVersionPrecisionMajor, R::Same},
        {"12F70", "13A100", HTFBuildVersionPrecisionMajor, R::Ascending},
    };
    for (const Case& c : cases) {
        auto receiver = HTFBuildVersion::withString(c.receiver);
        EXPECT_EQ(receiver->compareBuildVersionStringWithPrecision(c.other, c.precision), c.result)
            << c.receiver << " vs " << c.other << " at " << c.precision;
    }
    auto build = HTFBuildVersion::withString("13A297");
    EXPECT_TRUE(build->isEqual(HTFBuildVersion::withString("13A297").get()));
    EXPECT_FALSE(build->isEqual(HTFBuildVersion::withString("13A297b").get()));
    // The other side arrives as text and may not parse; a valid build then ranks above it.
    EXPECT_EQ(build->compareBuildVersionStringWithPrecision("garbage", HTFBuildVersionPrecisionExact),
              FNComparisonResult::Descending);
}
