/*
 * Folds the hash of each appended part into one running value, which is the result at any moment.
 * Equal objects get equal hashes only if they append the same parts in the same order.
 */
#include "groundwork/GWHashBuilder.h"

#include <functional>
#include <string>

GWHashBuilder& GWHashBuilder::combine(std::size_t value)
{
    // Order matters: (a, b) and (b, a) hash apart.
    hash_ ^= value + 0x9e3779b97f4a7c15ULL + (hash_ << 6) + (hash_ >> 2);
    return *this;
}

GWHashBuilder& GWHashBuilder::appendObject(const FNObject* object)
{
    return combine(object ? object->hash() : 0);
}

GWHashBuilder& GWHashBuilder::appendString(std::string_view value)
{
    return combine(std::hash<std::string_view>()(value));
}

GWHashBuilder& GWHashBuilder::appendInteger(std::int64_t value)
{
    return combine(std::hash<std::int64_t>()(value));
}

GWHashBuilder& GWHashBuilder::appendUnsignedInteger(std::uint64_t value)
{
    return combine(std::hash<std::uint64_t>()(value));
}

GWHashBuilder& GWHashBuilder::appendBool(bool value)
{
    // Neither value is the 0 that a nil object contributes.
    return combine(value ? 1 : 2);
}

GWHashBuilder& GWHashBuilder::appendDouble(double value)
{
    // Negative zero compares equal to 0, so both are hashed as 0.0.
    return combine(std::hash<double>()(value == 0 ? 0.0 : value));
}
