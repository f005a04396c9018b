/*
 * Packs a rectangle into a four-number array and unpacks it again, so both functions must keep the
 * order x, y, width, height.
 */
#include "toolkit/PWGeometryValue.h"

FNValue PWValueWithRect(const FNRect& rect)
{
    return FNValue::array({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

FNRect PWRectFromValue(const FNValue& value)
{
    if (!value.isArray() || value.count() != 4)
        return {};
    // One element that is no number rejects the whole array.
    for (std::size_t index = 0; index < 4; ++index)
        if (!value[index].isNumber())
            return {};
    return FNRect::make(value[std::size_t(0)].doubleValue(), value[std::size_t(1)].doubleValue(),
                        value[std::size_t(2)].doubleValue(), value[std::size_t(3)].doubleValue());
}
