#include "foundation/FNURLScheme.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// The scheme is what stands before the first colon, lower-cased; a URL without one gives nothing.
TEST(FNURLScheme, IsTheLowercasedTextBeforeTheFirstColon)
{
    const std::pair<std::string, std::string> cases[] = {
        {"store://apps/id42", "store"},     {"STORES://apps", "stores"}, {"WebCalendar:x", "webcalendar"},
        {"tel:+1:555", "tel"},              {"accounts:", "accounts"},   {"no scheme here", ""},
        {":leading-colon", ""},             {"", ""},                    {"Äpfel:1", "Äpfel"},
    };
    for (const auto& [url, scheme] : cases)
        EXPECT_EQ(FNLowercasedURLScheme(url), scheme) << url;
}
