#pragma once

#include "foundation/FNValue.h"

// A value shared through a counted map: it knows the key it is stored under.
class HTCountedMapValue {
public:
    virtual ~HTCountedMapValue() = default;
    virtual FNValue countedMapKey() const = 0;
};
