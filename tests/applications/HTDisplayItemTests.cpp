#include "applications/HTDisplayItem.h"
#include "foundation/FNAssert.h"

#include <gtest/gtest.h>

namespace {

// A switcher item that compares one more thing than its unique string.
class SuggestionItem : public HTDisplayItem {
public:
    SuggestionItem(const std::string& identifier, std::string suggestion)
        : HTDisplayItem(HTDisplayItemTypeApp, identifier), suggestion_(std::move(suggestion))
    {
    }
    bool isEqual(const FNObject* other) const override
    {
        auto item = dynamic_cast<const SuggestionItem*>(other);
        return item && HTDisplayItem::isEqual(other) && item->suggestion_ == suggestion_;
    }

private:
    std::string suggestion_;
};

} // namespace

// Items are equal by type and identifier together, wherever they were made, and hash alike.
TEST(HTDisplayItem, EqualByTypeAndIdentifier)
{
    auto phone = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.varnel.phone");
    auto again = HTDisplayItem::displayItemWithTypeDisplayIdentifier("App", "com.varnel.phone");
    auto web = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeWebApp, "com.varnel.phone");
    EXPECT_EQ(phone->uniqueStringRepresentation(), "App-com.varnel.phone");
    EXPECT_TRUE(phone->isEqual(again.get()));
    EXPECT_EQ(phone->hash(), again->hash());
    EXPECT_FALSE(phone->isEqual(web.get()));
    EXPECT_FALSE(phone->isEqual(nullptr));
    EXPECT_EQ(phone->copy(), phone);
    EXPECT_NE(phone->description().find("Display Identifier"), std::string::npos);
}

// Items of different classes are never equal, from either side, so equality is symmetric and
// equal items hash alike.
TEST(HTDisplayItem, EqualityIsSymmetricAcrossClasses)
{
    auto plain = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.varnel.maps");
    SuggestionItem suggested("com.varnel.maps", "route");
    EXPECT_FALSE(plain->isEqual(&suggested));
    EXPECT_FALSE(suggested.isEqual(plain.get()));
    EXPECT_TRUE(suggested.isEqual(&suggested));
}

// The home screen and the side switcher are recognised by type and identifier together.
TEST(HTDisplayItem, BuiltInItems)
{
    auto home = HTDisplayItem::homeScreenDisplayItem();
    EXPECT_TRUE(home->isHomeScreenDisplayItem());
    EXPECT_FALSE(home->isSideSwitcherDisplayItem());
    EXPECT_FALSE(HTDisplayItem(HTDisplayItemTypeHomeScreen, "com.example.other").isHomeScreenDisplayItem());
    auto side = HTDisplayItem::sideSwitcherDisplayItem();
    EXPECT_TRUE(side->isSideSwitcherDisplayItem());
    EXPECT_EQ(side->uniqueStringRepresentation(), "SideSwitcher-com.varnel.Hearth.builtin.SideSwitcher");
    EXPECT_THROW(HTDisplayItem("", "com.varnel.phone"), FNInternalInconsistencyException);
    EXPECT_THROW(HTDisplayItem(HTDisplayItemTypeApp, ""), FNInternalInconsistencyException);
}
