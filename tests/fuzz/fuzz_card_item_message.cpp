// Feeds any bytes, read as a property list, to the card-items service's reader of a client's card
// items: each comes out well formed and within its bounds, and reads back alike, or not at all.
#include "foundation/FNPropertyListSerialization.h"
#include "hearthservices/HTSCardItem.h"
#include "hearthservices/HTSCardItemsControllerInterfaces.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = FNPropertyListSerialization::propertyListWithData(std::span<const std::uint8_t>(data, size));
    if (!value)
        return 0;
    FNValue::Array candidates{*value};
    if (value->isArray())
        candidates = *value->asArray();
    for (const FNValue& candidate : candidates) {
        auto item = HTSCardItemWithPropertyList(candidate);
        if (!item)
            continue;
        if (item->identifier().empty() || item->title().size() > kHTSCardItemMaximumTextLength ||
            item->iconData().size() > kHTSCardItemMaximumIconBytes || !item->userInfo().isDictionary())
            __builtin_trap();
        auto again = HTSCardItemWithPropertyList(HTSCardItemPropertyList(*item));
        if (!again || !again->isEqual(item.get()) || again->userInfo() != item->userInfo())
            __builtin_trap();
    }
    return 0;
}
