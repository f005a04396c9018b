#include "foundation/FNStringCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The keys made together, each the key made alone.
FNComparisonResult orderOfKeys(const std::string& a, const std::string& b)
{
    const std::vector<std::string> keys = FNLocalizedCaseInsensitiveSortKeys({a, b});
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], FNLocalizedCaseInsensitiveSortKey(a));
    EXPECT_EQ(keys[1], FNLocalizedCaseInsensitiveSortKey(b));
    const int order = keys[0].compare(keys[1]);
    return order < 0 ? FNComparisonResult::Ascending : order > 0 ? FNComparisonResult::Descending : FNComparisonResult::Same;
}

} // namespace

// Sort keys order texts as the comparison does: case and accents, digits, empty and long texts.
TEST(FNStringCompare, SortKeysOrderAsTheComparison)
{
    const std::pair<std::string, std::string> pairs[] = {
        {"acorn", "Banana"}, {"Zoo", "acorn"},  {"notes", "Notes"},  {"Éclair", "eclair"}, {"résumé", "resume"},
        {"App 10", "App 9"}, {"", "a"},         {"a", ""},           {"", ""},             {"Maps", "Mail"},
        {"Ärger", "Zebra"},  {"x", "x"},        {std::string(200, 'q') + "a", std::string(200, 'q') + "B"},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(orderOfKeys(a, b), FNLocalizedCaseInsensitiveCompare(a, b)) << a << " / " << b;
}
