/*
 * Implements a tagged value whose arrays and dictionaries share one block between copies until one
 * of them is written. Readers test the variant's current alternative and fall back to a shared
 * null or an empty container, so lookups can be chained without checks. Writers go through
 * mutableArray or mutableDictionary, which give the value a block of its own before handing out a
 * reference. The switches rely on the enumerators of Type standing in the same order as the
 * alternatives of Storage, because type() is just the variant's index.
 */
#include "foundation/FNValue.h"

#include "foundation/FNFormat.h"

#include <charconv>
#include <cmath>
#include <strings.h>

namespace {

// Made before anything runs: a read of a missing key, done many times for every application a
// boot loads, pays no check that a function's static was made.
constinit const FNValue kNullValue;

const FNValue& nullValue()
{
    return kNullValue;
}

// What an empty container's value reads as: it holds no block of its own.
template <typename Container> constinit const Container kEmptyContainer{};

// Gives blockless containers one fixed address, so asArray and asDictionary can return a non-null
// pointer for an empty value, and two empty values compare equal by pointer.
template <typename Container> const Container& emptyContainer()
{
    return kEmptyContainer<Container>;
}

// The container to write into: made on the first write, and copied first while others share it.
template <typename Container> Container& writable(FNValueShared<Container>& shared)
{
    if (!shared)
        shared = FNValueShared<Container>::make();
    else if (shared.isShared())
        shared = FNValueShared<Container>::make(*shared);
    return *shared;
}

// An empty container, with room for count items when there are any to come.
template <typename Container> FNValueShared<Container> sharedWithRoom(std::size_t count)
{
    return count > 0 ? FNValueShared<Container>::withRoom(count) : FNValueShared<Container>();
}

// Skips leading spaces and tabs because from_chars does not. Parsing stops at the first character
// that doesn't fit, so "12px" gives 12, while "px", "+5" and an out-of-range "1e999" give nothing.
std::optional<double> parseNumber(std::string_view text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    double result = 0;
    auto [ptr, error] = std::from_chars(begin, end, result);
    if (error != std::errc() || ptr == begin)
        return std::nullopt;
    return result;
}

} // namespace

// Ends the variant's lifetime by hand, since a union member is not destroyed by itself. Only the
// destructor may call it: storage_ must not be touched afterwards.
void FNValue::release() noexcept
{
    storage_.~Storage();
}

FNValue FNValue::arrayWithRoom(std::size_t count)
{
    FNValue value;
    value.storage_.emplace<FNValueShared<Array>>(sharedWithRoom<Array>(count));
    return value;
}

FNValue FNValue::dictionaryWithRoom(std::size_t count)
{
    FNValue value;
    value.storage_.emplace<FNValueShared<Dictionary>>(sharedWithRoom<Dictionary>(count));
    return value;
}

std::optional<bool> FNValue::asBoolean() const
{
    if (auto value = std::get_if<bool>(&storage_))
        return *value;
    return std::nullopt;
}

std::optional<std::int64_t> FNValue::asInteger() const
{
    if (auto value = std::get_if<std::int64_t>(&storage_))
        return *value;
    return std::nullopt;
}

// Booleans give nothing here, unlike in doubleValue, which reads them as 1 or 0.
std::optional<double> FNValue::asReal() const
{
    if (auto value = std::get_if<double>(&storage_))
        return *value;
    if (auto value = std::get_if<std::int64_t>(&storage_))
        return static_cast<double>(*value);
    return std::nullopt;
}

std::optional<FNDate> FNValue::asDate() const
{
    if (auto value = std::get_if<FNDate>(&storage_))
        return *value;
    return std::nullopt;
}

// Null means the value is not an array; an empty array gives a valid pointer to an empty
// container. Callers can therefore use the pointer alone as a type test.
const FNValue::Array* FNValue::asArray() const
{
    auto value = std::get_if<FNValueShared<Array>>(&storage_);
    return !value ? nullptr : *value ? value->get() : &emptyContainer<Array>();
}

const FNValue::Dictionary* FNValue::asDictionary() const
{
    auto value = std::get_if<FNValueShared<Dictionary>>(&storage_);
    return !value ? nullptr : *value ? value->get() : &emptyContainer<Dictionary>();
}

FNObjectRef FNValue::asObject() const
{
    auto value = std::get_if<FNObjectRef>(&storage_);
    return value ? *value : nullptr;
}

bool FNValue::boolValue(bool fallback) const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(storage_);
    case Type::Integer:
        return std::get<std::int64_t>(storage_) != 0;
    case Type::Real:
        return std::get<double>(storage_) != 0;
    case Type::String: {
        const std::string_view text = std::get<FNValueString>(storage_).view();
        // The sizes are compared first, so "yesterday" doesn't match "yes" and strncasecmp never
        // reads past a view that has no terminator.
        auto is = [&](std::string_view word) {
            return text.size() == word.size() && strncasecmp(text.data(), word.data(), word.size()) == 0;
        };
        if (is("yes") || is("true"))
            return true;
        if (is("no") || is("false"))
            return false;
        // Words are tried before numbers. "0.0" is then false and "2" true, while an empty text or
        // "maybe" gives the fallback.
        if (auto number = parseNumber(text))
            return *number != 0;
        return fallback;
    }
    default:
        return fallback;
    }
}

std::int64_t FNValue::integerValue(std::int64_t fallback) const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(storage_) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(storage_);
    case Type::Real: {
        const double value = std::get<double>(storage_);
        // Converting a double outside the integer's range is undefined, so the cast is guarded by
        // bounds just inside 2^63 (about 9.22e18). Values within them are cut toward zero: 3.9
        // gives 3 and -3.9 gives -3.
        if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18)
            return fallback;
        return static_cast<std::int64_t>(value);
    }
    case Type::String: {
        auto number = parseNumber(std::get<FNValueString>(storage_).view());
        if (!number || !std::isfinite(*number) || *number >= 9.2e18 || *number <= -9.2e18)
            return fallback;
        return static_cast<std::int64_t>(*number);
    }
    default:
        return fallback;
    }
}

std::uint64_t FNValue::unsignedIntegerValue(std::uint64_t fallback) const
{
    // An integer keeps its 64 bits, so a stored -1 reads as 18446744073709551615, which undoes the
    // cast made when an unsigned value was stored.
    if (auto value = std::get_if<std::int64_t>(&storage_))
        return static_cast<std::uint64_t>(*value);
    if (!isNumber() && !isString())
        return fallback;
    // The fallback passes through the signed type and back with its bits unchanged.
    return static_cast<std::uint64_t>(integerValue(static_cast<std::int64_t>(fallback)));
}

double FNValue::doubleValue(double fallback) const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(storage_) ? 1.0 : 0.0;
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(storage_));
    case Type::Real:
        return std::get<double>(storage_);
    case Type::String:
        return parseNumber(std::get<FNValueString>(storage_).view()).value_or(fallback);
    default:
        return fallback;
    }
}

std::string FNValue::stringValue(const std::string& fallback) const
{
    std::optional<std::string_view> text = asString();
    return text ? std::string(*text) : fallback;
}

std::size_t FNValue::count() const
{
    if (const Array* items = asArray())
        return items->size();
    if (const Dictionary* entries = asDictionary())
        return entries->size();
    return 0;
}

// The reference points into the dictionary or at the shared null, so it must not be kept across a
// write to the dictionary.
const FNValue& FNValue::operator[](std::string_view key) const
{
    if (const Dictionary* entries = asDictionary()) {
        auto found = entries->find(key);
        if (found != entries->end())
            return found->second;
    }
    return nullValue();
}

// A negative int index arrives here as the largest size_t and fails the bounds check, giving null.
const FNValue& FNValue::operator[](std::size_t index) const
{
    if (const Array* items = asArray(); items && index < items->size())
        return (*items)[index];
    return nullValue();
}

// A key stored with a null value counts as present, which operator[] cannot tell from a missing
// one.
bool FNValue::contains(std::string_view key) const
{
    const Dictionary* entries = asDictionary();
    return entries && entries->find(key) != entries->end();
}

FNValue::Array& FNValue::mutableArray()
{
    auto shared = std::get_if<FNValueShared<Array>>(&storage_);
    // Replacing another kind drops its old content; the new handle is empty, and writable then
    // makes its block.
    if (!shared)
        shared = &storage_.emplace<FNValueShared<Array>>();
    return writable(*shared);
}

FNValue::Dictionary& FNValue::mutableDictionary()
{
    auto shared = std::get_if<FNValueShared<Dictionary>>(&storage_);
    if (!shared)
        shared = &storage_.emplace<FNValueShared<Dictionary>>();
    return writable(*shared);
}

void FNValue::set(std::string_view key, FNValue value)
{
    mutableDictionary().insert_or_assign(key, std::move(value));
}

void FNValue::remove(std::string_view key)
{
    // Found once: a shared dictionary copied for writing keeps the entry's place.
    const Dictionary* entries = asDictionary();
    // Leaving early for a missing key also avoids copying a shared block for nothing.
    if (!entries)
        return;
    const auto found = entries->find(key);
    if (found == entries->end())
        return;
    // The position is kept as an offset because mutableDictionary may move to a new block, leaving
    // the iterator pointing into the old one. The copy has the same sorted order, so offset 2 is
    // the same entry in both.
    const auto place = found - entries->begin();
    Dictionary& writing = mutableDictionary();
    writing.erase(writing.begin() + place);
}

// Taking the item by value lets an array be appended to itself: for (1), the argument shares the
// block, the write copies it first, and the result is (1, (1)).
void FNValue::append(FNValue value)
{
    mutableArray().push_back(std::move(value));
}

bool FNValue::operator==(const FNValue& other) const
{
    // Kinds never convert here, so the integer 1 and the real 1.0 differ.
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Array:
        // Copies that still share a block match by pointer, without a walk through the items.
        return asArray() == other.asArray() || *asArray() == *other.asArray();
    case Type::Dictionary:
        return asDictionary() == other.asDictionary() || *asDictionary() == *other.asDictionary();
    case Type::Object: {
        FNObjectRef mine = asObject();
        FNObjectRef theirs = other.asObject();
        return mine == theirs || mine->isEqual(theirs.get());
    }
    case Type::Real: {
        const double a = std::get<double>(storage_);
        const double b = std::get<double>(other.storage_);
        // NaN equals NaN here, so a value holding one still equals its own copy.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    default:
        return storage_ == other.storage_;
    }
}

std::string FNValue::description() const
{
    switch (type()) {
    case Type::Null:
        return "(null)";
    case Type::Boolean:
        return std::get<bool>(storage_) ? "1" : "0";
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(storage_));
    case Type::Real:
        return FNFormat("%g", std::get<double>(storage_));
    case Type::String:
        return std::string(std::get<FNValueString>(storage_).view());
    case Type::Data: {
        static const char digits[] = "0123456789abcdef";
        std::string text = "<";
        const FNData& bytes = std::get<FNData>(storage_);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A space goes before every fourth byte but the first: the five bytes 1 to 5 give
            // "<01020304 05>".
            if (i > 0 && i % 4 == 0)
                text += ' ';
            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 15];
        }
        return text + ">";
    }
    case Type::Date:
        return std::get<FNDate>(storage_).iso8601String();
    case Type::Array: {
        std::string text = "(";
        bool first = true;
        for (const FNValue& item : *asArray()) {
            text += first ? "" : ", ";
            text += item.description();
            first = false;
        }
        return text + ")";
    }
    case Type::Dictionary: {
        std::string text = "{";
        for (const auto& [key, item] : *asDictionary())
            text += key + " = " + item.description() + "; ";
        // Drops the space after the last entry, giving "{a = 1; b = 2;}"; an empty dictionary has
        // only its brace and keeps it.
        if (text.size() > 1)
            text.pop_back();
        return text + "}";
    }
    case Type::Object:
        return asObject()->description();
    }
    return {};
}
