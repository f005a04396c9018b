/*
 * Runs a table of index path pairs through comparison and equality, then checks hashing and
 * extending a path.
 */
#include "foundation/FNIndexPath.h"

#include <gtest/gtest.h>

// Index paths order lexicographically, a prefix before its extensions; equal paths are equal objects.
TEST(FNIndexPath, ComparesLexicographically)
{
    struct Case {
        std::vector<std::size_t> a, b;
        FNComparisonResult result;
    };
    // The first differing index decides before length does: {1} comes after {0, 9} because 1 > 0.
    const Case cases[] = {
        {{0, 1}, {0, 2}, FNComparisonResult::Ascending},
        {{1}, {0, 9}, FNComparisonResult::Descending},
        {{0, 1}, {0, 1, 0}, FNComparisonResult::Ascending},
        {{}, {}, FNComparisonResult::Same},
        {{3, 4}, {3, 4}, FNComparisonResult::Same},
    };
    for (const Case& c : cases) {
        FNIndexPath a(c.a), b(c.b);
        EXPECT_EQ(a.compare(b), c.result);
        // Equality must agree with compare, giving true only for Same.
        EXPECT_EQ(a.isEqual(&b), c.result == FNComparisonResult::Same);
    }
    // Separately built equal paths must hash alike, or hashed lookups would miss them.
    EXPECT_EQ(FNIndexPath({1, 2}).hash(), FNIndexPath({1, 2}).hash());
    EXPECT_EQ(FNIndexPath({1}).indexPathByAddingIndex(4)->indexes(), (std::vector<std::size_t>{1, 4}));
}
