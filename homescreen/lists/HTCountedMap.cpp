/*
 * Hands out shared values by key and counts their uses. A check-out finds or creates the entry,
 * and a check-in finds it again through the value's own countedMapKey, so that key must not change
 * while the value is stored. An entry starts at count 1 and is erased when it reaches 0, so a
 * stored count is never 0.
 */
#include "homescreen/lists/HTCountedMap.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

#include <cmath>
#include <functional>
#include <string>

std::size_t HTCountedMap::KeyHash::operator()(const FNValue& key) const
{
    // Equal keys must hash alike; containers fall back to their kind, which is rare and still right.
    switch (key.type()) {
    case FNValue::Type::Boolean:
        return std::hash<bool>()(*key.asBoolean());
    case FNValue::Type::Integer:
        return std::hash<std::int64_t>()(*key.asInteger());
    case FNValue::Type::Real: {
        const double real = *key.asReal();
        // NaN has many bit patterns, so all of them are given one hash.
        return std::isnan(real) ? 0 : std::hash<double>()(real);
    }
    case FNValue::Type::String:
        return std::hash<std::string_view>()(*key.asString());
    case FNValue::Type::Object: {
        const FNObjectRef object = key.asObject();
        return object ? object->hash() : 0;
    }
    default:
        return static_cast<std::size_t>(key.type());
    }
}

HTCountedMap::Value HTCountedMap::checkoutValueForKeyCreationBlock(const FNValue& key,
                                                                  const CreationBlock& creationBlock)
{
    auto found = map_.find(key);
    if (found != map_.end()) {
        found->second.count += 1;
        return found->second.value;
    }
    // Tested after the lookup; since a null key returns here, it never gets into the map.
    if (key.isNull() || !creationBlock)
        return nullptr;
    Value value = creationBlock(key);
    if (!value)
        return nullptr;
    const FNValue valueKey = value->countedMapKey();
    // A value with another key could not be checked in again, because checkinValue looks up the
    // value's key and not the requested one.
    if (!(valueKey == key))
        FNRaiseInternalInconsistency(FNFormat(
            "creationBlock produced a value with a countedMapKey (%@) different than requested (%@)", valueKey, key));
    map_.emplace(key, Entry{value, 1});
    return value;
}

void HTCountedMap::checkinValue(const HTCountedMapValue* value)
{
    if (!value)
        return;
    const FNValue key = value->countedMapKey();
    if (key.isNull())
        return;
    auto found = map_.find(key);
    // A different object with an equal key must not use up a count that belongs to the stored
    // value.
    if (found == map_.end() || found->second.value.get() != value)
        return;
    // Erasing drops the map's reference and may destroy the value, so the raw pointer must not be
    // used afterwards.
    if (--found->second.count == 0)
        map_.erase(found);
}

std::size_t HTCountedMap::countForKey(const FNValue& key) const
{
    auto found = map_.find(key);
    return found == map_.end() ? 0 : found->second.count;
}

HTCountedMap::Value HTCountedMap::valueForKey(const FNValue& key) const
{
    auto found = map_.find(key);
    return found == map_.end() ? nullptr : found->second.value;
}
