/*
 * Builds display items and decides when two of them are the same. The constructor joins type and
 * identifier into one string, and equality and hashing both work on that string rather than on the
 * two parts. The factories for the home screen and the side switcher use fixed pairs, and the
 * matching predicates test for exactly those pairs.
 */
#include "applications/HTDisplayItem.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSystemApp.h"

#include <functional>

namespace {

std::string uniqueString(const std::string& type, const std::string& displayIdentifier)
{
    FN_ASSERT(!type.empty() && !displayIdentifier.empty(), "Must have type & identifier %@, %@", type,
              displayIdentifier);
    // Joined by hand: every activation of an application makes an item, and this is its one allocation.
    std::string text;
    // The exact length is reserved so the appends do not reallocate: "App" and "com.example.mail"
    // need 3 + 1 + 16 = 20 characters for "App-com.example.mail".
    text.reserve(type.size() + 1 + displayIdentifier.size());
    text.append(type).append(1, '-').append(displayIdentifier);
    return text;
}

} // namespace

HTDisplayItem::HTDisplayItem(const std::string& type, const std::string& displayIdentifier)
    : uniqueStringRepresentation_(uniqueString(type, displayIdentifier)), type_(type),
      displayIdentifier_(displayIdentifier)
{
}

std::shared_ptr<HTDisplayItem> HTDisplayItem::displayItemWithTypeDisplayIdentifier(const std::string& type,
                                                                                   const std::string& displayIdentifier)
{
    return std::make_shared<HTDisplayItem>(type, displayIdentifier);
}

std::shared_ptr<HTDisplayItem> HTDisplayItem::homeScreenDisplayItem()
{
    return displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeHomeScreen, kSHSystemApplicationBundleIdentifier);
}

std::shared_ptr<HTDisplayItem> HTDisplayItem::sideSwitcherDisplayItem()
{
    return displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSideSwitcher, HTDisplayItemSideSwitcherIdentifier);
}

bool HTDisplayItem::isHomeScreenDisplayItem() const
{
    // Both parts must match: an item of the home screen type with another identifier is not the
    // home screen.
    return type_ == HTDisplayItemTypeHomeScreen && displayIdentifier_ == kSHSystemApplicationBundleIdentifier;
}

bool HTDisplayItem::isSideSwitcherDisplayItem() const
{
    return type_ == HTDisplayItemTypeSideSwitcher && displayIdentifier_ == HTDisplayItemSideSwitcherIdentifier;
}

bool HTDisplayItem::isEqual(const FNObject* other) const
{
    if (other == this)
        return true;
    // Only items of one class compare, so equality holds both ways and equal items hash alike
    // (a subclass hashes what it adds).
    if (!other || !other->isKindOf<HTDisplayItem>() || typeid(*other) != typeid(*this))
        return false;
    // The class check above makes this cast valid.
    return static_cast<const HTDisplayItem*>(other)->uniqueStringRepresentation_ == uniqueStringRepresentation_;
}

std::size_t HTDisplayItem::hash() const
{
    // Hashes the same string that isEqual compares; the two must change together, or equal items
    // could land in different hash buckets.
    return std::hash<std::string>{}(uniqueStringRepresentation_);
}

std::string HTDisplayItem::description() const
{
    const FNValue fields = FNValue::dictionary({{"Type", type_}, {"Display Identifier", displayIdentifier_}});
    return FNFormat("%@ %@", FNObject::description(), fields.description());
}
