#pragma once

#include "foundation/FNString.h"

#include <string>
#include <string_view>

// The URL's scheme (what stands before its first colon) in lower case, as schemes compare; empty
// for a URL with none.
inline std::string FNLowercasedURLScheme(std::string_view url)
{
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    return FNLowercasedASCIIString(std::string(url.substr(0, colon)));
}
