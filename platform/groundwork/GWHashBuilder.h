#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Combines the hashes of an object's parts, in order, into one; objects that compare equal by
// their parts hash alike.
class GWHashBuilder : public FNObject {
public:
    GWHashBuilder& appendObject(const FNObject* object); // by its hash; nil counts as a value too
    GWHashBuilder& appendString(std::string_view value);
    GWHashBuilder& appendInteger(std::int64_t value);
    GWHashBuilder& appendUnsignedInteger(std::uint64_t value);
    GWHashBuilder& appendBool(bool value);
    GWHashBuilder& appendDouble(double value); // 0 and -0 alike
    template <typename T> GWHashBuilder& appendObject(const std::shared_ptr<T>& object)
    {
        return appendObject(static_cast<const FNObject*>(object.get()));
    }

    // The combined hash.
    std::size_t hash() const override { return hash_; }

private:
    GWHashBuilder& combine(std::size_t value);

    std::size_t hash_ = 0x2545f4914f6cdd1dULL;
};
