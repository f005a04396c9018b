#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "homescreen/lists/HTCountedMapValue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// Values shared by key with one use count per key: the first check-out of a key makes the value,
// later ones share it, and it leaves the map with the check-in that brings its count to zero. So a
// label or badge bitmap is drawn once for every icon that shows it. Keys are strings, numbers or
// objects with value equality (isEqual and hash). Main thread only.
class HTCountedMap : public FNObject {
public:
    using Value = std::shared_ptr<HTCountedMapValue>;
    using CreationBlock = std::function<Value(const FNValue& key)>;

    // The shared value for the key, made by the block on first use; nullptr (nothing counted)
    // when the key is absent and there is no key or no block, or the block makes nothing.
    Value checkoutValueForKeyCreationBlock(const FNValue& key, const CreationBlock& creationBlock);
    template <typename T>
    std::shared_ptr<T> checkoutValueForKeyCreationBlock(const FNValue& key,
                                                        const std::function<std::shared_ptr<T>(const FNValue&)>& block)
    {
        CreationBlock erased;
        if (block)
            erased = [&block](const FNValue& requested) -> Value { return block(requested); };
        return std::dynamic_pointer_cast<T>(checkoutValueForKeyCreationBlock(key, erased));
    }
    // Gives one use back; only the very object stored under its key counts.
    void checkinValue(const HTCountedMapValue* value);
    void checkinValue(const Value& value) { checkinValue(value.get()); }
    template <typename T> void checkinValues(const std::vector<std::shared_ptr<T>>& values)
    {
        for (const auto& value : values)
            checkinValue(value.get());
    }

    // Outstanding check-outs of the key, and the value stored under it.
    std::size_t countForKey(const FNValue& key) const;
    Value valueForKey(const FNValue& key) const;
    std::size_t count() const { return map_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const FNValue& key) const;
    };
    struct Entry {
        Value value;
        std::size_t count = 0;
    };

    // The counted set and the dictionary, one entry per key.
    std::unordered_map<FNValue, Entry, KeyHash> map_;
};
