#include "foundation/FNPropertyListSerialization.h"
#include "hearthservices/HTSCardItem.h"
#include "hearthservices/HTSCardItemsControllerInterfaces.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

FNValue cardItemTestValue()
{
    HTSCardItem item("flight");
    item.setTitle("Flight");
    item.setUserInfo(FNValue::dictionary({{"uniqueIDs", FNValue::array({"pass-a"})}}));
    return HTSCardItemPropertyList(item);
}

// A card item reads back as it was sent; a value with a field missing, of the wrong kind or past
// its bound is no card item.
TEST(HTSCardItemPropertyList, ReadsBackAndRefusesMalformed)
{
    auto item = HTSCardItemWithPropertyList(cardItemTestValue());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->identifier(), "flight");
    EXPECT_EQ(item->title(), "Flight");
    EXPECT_EQ(item->userInfo()["uniqueIDs"][0], FNValue("pass-a"));

    struct Case {
        const char* name;
        const char* key;
        FNValue value;
    };
    const std::vector<Case> cases = {
        {"empty identifier", "identifier", ""},
        {"numeric title", "title", 4},
        {"long body", "body", std::string(kHTSCardItemMaximumTextLength + 1, 'x')},
        {"huge icon", "iconData", FNData(kHTSCardItemMaximumIconBytes + 1)},
        {"user info list", "userInfo", FNValue::array()},
        {"passcode text", "requiresPasscode", "yes"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        FNValue bad = cardItemTestValue();
        bad.set(each.key, each.value);
        EXPECT_FALSE(HTSCardItemWithPropertyList(bad));
    }
    EXPECT_FALSE(HTSCardItemWithPropertyList(FNValue::array()));
}

// Every committed fuzz input of the reader reads as card items that hold to their bounds.
TEST(HTSCardItemPropertyList, CommittedFuzzInputs)
{
    const std::filesystem::path inputs = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz";
    std::size_t read = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const auto directory = inputs / kind / "fuzz_card_item_message";
        if (!std::filesystem::is_directory(directory))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            SCOPED_TRACE(entry.path().filename().string());
            std::ifstream stream(entry.path(), std::fstream::binary);
            const FNData bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            auto value = FNPropertyListSerialization::propertyListWithData(bytes);
            ASSERT_TRUE(value);
            FNValue::Array candidates{*value};
            if (value->isArray())
                candidates = *value->asArray();
            for (const FNValue& candidate : candidates)
                if (auto item = HTSCardItemWithPropertyList(candidate)) {
                    ++read;
                    EXPECT_FALSE(item->identifier().empty());
                    EXPECT_TRUE(HTSCardItemWithPropertyList(HTSCardItemPropertyList(*item)));
                }
        }
    }
    EXPECT_EQ(read, 2u) << "the card, and the first of the items";
}

} // namespace
