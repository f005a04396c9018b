#pragma once

#include "foundation/FNValue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The two property-list codecs behind FNPropertyListSerialization, and what they share.

// Containers nest at most this deep, in what is read and what is written.
inline constexpr int kFNPropertyListMaximumDepth = 512;

// What a reader may make in memory from its input. Each value made is charged what it really
// takes (its slot, a container's block, a dictionary entry's node, the heap bytes of a string or
// data) against a fixed multiple of the input's size, so that no input, however it shares or
// nests, can stand for much more memory than it holds.
class FNPropertyListBudget {
public:
    static constexpr std::uint64_t kBytesPerInputByte = 16;
    static constexpr std::uint64_t kAllowance = 1 << 20;

    // What the allocator adds to each block it hands out.
    static constexpr std::uint64_t kAllocationOverhead = 16;
    static constexpr std::uint64_t kValueCost = sizeof(FNValue);
    // A container: the shared block with its reference counts and the container itself, and the
    // block of its items.
    static constexpr std::uint64_t kContainerCost =
        2 * kAllocationOverhead + 16 +
        (sizeof(FNValue::Array) > sizeof(FNValue::Dictionary) ? sizeof(FNValue::Array) : sizeof(FNValue::Dictionary));
    // A dictionary entry: its node's links and colour, the key and the value.
    static constexpr std::uint64_t kEntryCost = kAllocationOverhead + 32 + sizeof(FNValue::Dictionary::value_type);
    // Strings up to 15 bytes live inside their value; longer ones in a block of their own.
    static constexpr std::uint64_t stringCost(std::uint64_t length)
    {
        return length < 16 ? 0 : kAllocationOverhead + ((length + 16) & ~std::uint64_t(15));
    }
    static constexpr std::uint64_t dataCost(std::uint64_t length) { return length == 0 ? 0 : kAllocationOverhead + length; }

    explicit FNPropertyListBudget(std::size_t inputSize) : left_(kBytesPerInputByte * inputSize + kAllowance) {}

    bool charge(std::uint64_t bytes)
    {
        if (bytes > left_)
            return false;
        left_ -= bytes;
        return true;
    }

private:
    std::uint64_t left_;
};

// The bytes a writer makes, gathered straight into the data it returns.
class FNPropertyListOutput {
public:
    void reserve(std::size_t size) { bytes_.resize(std::max(bytes_.size(), size)); }
    void append(std::string_view text)
    {
        std::memcpy(room(text.size()), text.data(), text.size());
        size_ += text.size();
    }
    void append(std::size_t count, char c)
    {
        std::memset(room(count), c, count);
        size_ += count;
    }
    FNPropertyListOutput& operator+=(std::string_view text)
    {
        append(text);
        return *this;
    }
    FNPropertyListOutput& operator+=(char c)
    {
        *room(1) = static_cast<std::uint8_t>(c);
        ++size_;
        return *this;
    }
    FNData take()
    {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

private:
    std::uint8_t* room(std::size_t count)
    {
        if (bytes_.size() - size_ < count)
            bytes_.resize(std::max(2 * bytes_.size(), size_ + count));
        return bytes_.data() + size_;
    }

    FNData bytes_;
    std::size_t size_ = 0;
};

std::optional<FNData> FNXMLPropertyListWrite(const FNValue& propertyList, std::string* error);
std::optional<FNValue> FNXMLPropertyListRead(std::span<const std::uint8_t> data, std::string* error);

inline constexpr std::string_view kFNBinaryPropertyListMagic = "bplist00";

std::optional<FNData> FNBinaryPropertyListWrite(const FNValue& propertyList, std::string* error);
std::optional<FNValue> FNBinaryPropertyListRead(std::span<const std::uint8_t> data, std::string* error);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool FNIsValidUTF8(std::string_view text);
// Appends the code point (at most U+10FFFF) as UTF-8.
void FNAppendUTF8(std::string& out, std::uint32_t code);
