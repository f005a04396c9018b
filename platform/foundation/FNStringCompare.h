#pragma once

#include "foundation/FNComparisonResult.h"

#include <string_view>

// The order of two texts as people of the current locale sort them, ignoring case.
FNComparisonResult FNLocalizedCaseInsensitiveCompare(std::string_view a, std::string_view b);
