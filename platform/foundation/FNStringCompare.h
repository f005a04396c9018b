#pragma once

#include "foundation/FNComparisonResult.h"

#include <string>
#include <string_view>
#include <vector>

// The order of two texts as people of the current locale sort them, ignoring case.
FNComparisonResult FNLocalizedCaseInsensitiveCompare(std::string_view a, std::string_view b);
// A key for the text in the current locale: two keys compared byte by byte give the order the
// comparison above gives their texts, so a sort works each text out once rather than per comparison.
std::string FNLocalizedCaseInsensitiveSortKey(std::string_view text);
// The keys of many texts at once, in their order.
std::vector<std::string> FNLocalizedCaseInsensitiveSortKeys(const std::vector<std::string_view>& texts);
// The text lower-cased by the full Unicode rules (not only its ASCII letters).
std::string FNLowercasedString(std::string_view text);
