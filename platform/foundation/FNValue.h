#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNFlatDictionary.h"
#include "foundation/FNObject.h"
#include "foundation/FNValueBlock.h"
#include "foundation/FNValueString.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using FNData = std::vector<std::uint8_t>;

// The one dynamic value: property lists, notification user info, defaults, archives and IPC
// payloads. A value type; arrays and dictionaries are shared until written (copy on write), and an
// empty one holds no block at all until something is put in it.
class FNValue {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary, Object };
    using Array = std::vector<FNValue, FNValueAllocator<FNValue>>;
    // Sorted by key, in one block: a reference or iterator into a dictionary lasts only until the
    // next entry is added or removed.
    using Dictionary = FNFlatDictionary<FNValue, FNValueAllocator<std::pair<std::string, FNValue>>>;

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, FNValueString, FNData, FNDate,
                                 FNValueShared<Array>, FNValueShared<Dictionary>, FNObjectRef>;

public:
    constexpr FNValue() noexcept : storage_() {}
    FNValue(std::nullptr_t) noexcept : storage_() {}
    FNValue(const FNValue& other) : storage_(other.storage_) {}
    FNValue(FNValue&& other) noexcept : storage_(std::move(other.storage_)) {}
    FNValue& operator=(const FNValue& other)
    {
        storage_ = other.storage_;
        return *this;
    }
    FNValue& operator=(FNValue&& other) noexcept
    {
        storage_ = std::move(other.storage_);
        return *this;
    }
    // Most values own no block (numbers, dates, short strings): they go without a call.
    [[gnu::always_inline]] ~FNValue()
    {
        const std::size_t index = storage_.index();
        if (index < 32 && (kOwnsNothing >> index & 1))
            return;
        if (index == std::size_t(Type::String) && !std::get_if<FNValueString>(&storage_)->isShared())
            return;
        release();
    }
    FNValue(bool value) : storage_(value) {}
    FNValue(int value) : storage_(static_cast<std::int64_t>(value)) {}
    FNValue(unsigned value) : storage_(static_cast<std::int64_t>(value)) {}
    FNValue(long value) : storage_(static_cast<std::int64_t>(value)) {}
    FNValue(unsigned long value) : storage_(static_cast<std::int64_t>(value)) {} // 64-bit states keep their bits
    FNValue(long long value) : storage_(static_cast<std::int64_t>(value)) {}
    FNValue(unsigned long long value) : storage_(static_cast<std::int64_t>(value)) {}
    FNValue(double value) : storage_(value) {}
    FNValue(float value) : storage_(static_cast<double>(value)) {}
    FNValue(const char* value)
        : storage_(std::in_place_type<FNValueString>, value ? std::string_view(value) : std::string_view())
    {
    }
    FNValue(const std::string& value) : storage_(std::in_place_type<FNValueString>, value) {}
    FNValue(std::string_view value) : storage_(std::in_place_type<FNValueString>, value) {}
    // A string value whose text is made in place from what FNValueString is made from.
    template <typename... Arguments>
    explicit FNValue(std::in_place_type_t<FNValueString>, Arguments&&... arguments)
        : storage_(std::in_place_type<FNValueString>, std::forward<Arguments>(arguments)...)
    {
    }
    FNValue(FNData value) : storage_(std::move(value)) {}
    FNValue(FNDate value) : storage_(value) {}
    FNValue(Array value) : storage_(sharedIfAny(std::move(value))) {}
    FNValue(const std::vector<FNValue>& items) : FNValue(Array(items.begin(), items.end())) {}
    FNValue(Dictionary value) : storage_(sharedIfAny(std::move(value))) {}
    template <typename T, typename = std::enable_if_t<std::is_base_of_v<FNObject, T>>>
    FNValue(std::shared_ptr<T> object) : storage_(objectStorage(std::move(object)))
    {
    }

    static FNValue array(std::initializer_list<FNValue> items = {}) { return FNValue(Array(items)); }
    static FNValue dictionary(std::initializer_list<std::pair<const std::string, FNValue>> items = {})
    {
        return FNValue(Dictionary(items));
    }
    // An empty array or dictionary with room for count items in its own block, for a reader that
    // knows the count before the items: filled through mutableArray() or mutableDictionary(), its
    // items take no block of their own unless it grows past the room.
    static FNValue arrayWithRoom(std::size_t count);
    static FNValue dictionaryWithRoom(std::size_t count);

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBoolean() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Exact accessors: the content when the value is of that type, else nothing.
    std::optional<bool> asBoolean() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const; // integers count as reals
    // The text stays valid while the value lives unchanged, as a container's item does until the
    // container is written.
    std::optional<std::string_view> asString() const
    {
        if (auto text = std::get_if<FNValueString>(&storage_))
            return text->view();
        return std::nullopt;
    }
    const FNData* asData() const { return std::get_if<FNData>(&storage_); }
    std::optional<FNDate> asDate() const;
    const Array* asArray() const;
    const Dictionary* asDictionary() const;
    FNObjectRef asObject() const;
    template <typename T> std::shared_ptr<T> asObjectOf() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // Lenient readings, as defaults and payloads are read: numbers and numeric strings convert,
    // "YES"/"true" are true; anything else gives the fallback.
    bool boolValue(bool fallback = false) const;
    std::int64_t integerValue(std::int64_t fallback = 0) const;
    std::uint64_t unsignedIntegerValue(std::uint64_t fallback = 0) const;
    double doubleValue(double fallback = 0) const;
    std::string stringValue(const std::string& fallback = {}) const; // strings only

    // Containers. Reading a missing key or index, or reading into a non-container, gives null.
    std::size_t count() const;
    const FNValue& operator[](std::string_view key) const;
    const FNValue& operator[](std::size_t index) const;
    const FNValue& operator[](int index) const { return (*this)[static_cast<std::size_t>(index < 0 ? -1 : index)]; }
    bool contains(std::string_view key) const;

    // Writing turns a null value into an empty container of the needed kind; writing into a
    // value of another kind replaces it.
    Array& mutableArray();
    Dictionary& mutableDictionary();
    void set(std::string_view key, FNValue value);
    void remove(std::string_view key);
    void append(FNValue value);

    // Deep equality; objects compare with isEqual.
    bool operator==(const FNValue& other) const;
    bool operator!=(const FNValue& other) const { return !(*this == other); }

    // Text for logs: strings as they are, numbers plainly, containers as "(a, b)" and "{k = v;}".
    std::string description() const;

private:
    [[gnu::noinline]] void release() noexcept;
    // Made whole in one step: a null object is a null value.
    static Storage objectStorage(FNObjectRef object)
    {
        return object ? Storage(std::in_place_type<FNObjectRef>, std::move(object)) : Storage();
    }

    template <typename Container> static FNValueShared<Container> sharedIfAny(Container&& items)
    {
        return items.empty() ? FNValueShared<Container>() : FNValueShared<Container>::make(std::move(items));
    }

    static constexpr std::uint32_t kOwnsNothing = 1u << std::size_t(Type::Null) | 1u << std::size_t(Type::Boolean) |
                                                  1u << std::size_t(Type::Integer) | 1u << std::size_t(Type::Real) |
                                                  1u << std::size_t(Type::Date);
    // In a union, so that the destructor above decides whether the variant's own runs.
    union {
        Storage storage_;
    };
};

// A value that carries a shared object, for user info and payloads.
template <typename T> FNValue FNValueWithObject(std::shared_ptr<T> object)
{
    return FNValue(std::move(object));
}
