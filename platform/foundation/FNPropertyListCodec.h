#pragma once

#include "foundation/FNValue.h"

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
// takes (its slot, a container's blocks, a dictionary entry, the heap bytes of a string or data)
// against a fixed multiple of the input's size, so that no input, however it shares or nests, can
// stand for much more memory than it holds.
class FNPropertyListBudget {
public:
    static constexpr std::uint64_t kBytesPerInputByte = 16;
    static constexpr std::uint64_t kAllowance = 1 << 20;

    // What the allocator adds to each block it hands out.
    static constexpr std::uint64_t kAllocationOverhead = 16;
    static constexpr std::uint64_t kValueCost = sizeof(FNValue);
    // A container that holds anything: one block of its count of owners, the container and the
    // room for its items (the items charged apart, per item). An empty one holds no block and
    // costs only its slot.
    static constexpr std::uint64_t kContainerCost =
        kAllocationOverhead + (FNValueShared<FNValue::Array>::kRoomOverhead > FNValueShared<FNValue::Dictionary>::kRoomOverhead
                                   ? FNValueShared<FNValue::Array>::kRoomOverhead
                                   : FNValueShared<FNValue::Dictionary>::kRoomOverhead);
    static constexpr std::uint64_t containerCost(std::uint64_t count) { return count == 0 ? 0 : kContainerCost; }
    // A dictionary entry: the key and the value, side by side in the dictionary's block.
    static constexpr std::uint64_t kEntryCost = sizeof(FNValue::Dictionary::value_type);
    // Short strings live inside their value; longer ones in a block of their own, after its
    // reference count and length.
    static constexpr std::uint64_t stringCost(std::uint64_t length)
    {
        return length <= FNValueString::kInlineCapacity ? 0
                                                        : kAllocationOverhead + ((length + 16 + 15) & ~std::uint64_t(15));
    }
    // Dictionary keys are std::string: up to 15 bytes inside the entry, longer in a block of their own.
    static constexpr std::uint64_t keyCost(std::uint64_t length)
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
    std::uint64_t left() const { return left_; }

private:
    std::uint64_t left_;
};

// Writers keep their working space on their thread between calls, so that writing a large list
// again asks the allocator for nothing new; space that grew past this is given back afterwards.
inline constexpr std::size_t kFNPropertyListScratchLimit = 4 << 20;

std::optional<FNData> FNXMLPropertyListWrite(const FNValue& propertyList, std::string* error);
// The XML form's text of a date, to the whole second; nothing for a date too far off for the text to hold.
std::optional<std::string> FNXMLDateText(FNDate date);
inline constexpr char kFNBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
std::optional<FNValue> FNXMLPropertyListRead(std::span<const std::uint8_t> data, std::string* error);

inline constexpr std::string_view kFNBinaryPropertyListMagic = "bplist00";

std::optional<FNData> FNBinaryPropertyListWrite(const FNValue& propertyList, std::string* error);
std::optional<FNValue> FNBinaryPropertyListRead(std::span<const std::uint8_t> data, std::string* error);

// Whether any of the eight bytes is a control character, a byte past ASCII or one of the three
// given: how the XML codecs test whole words of text for what needs a closer look.
inline bool FNEightBytesNeedCare(const void* bytes, unsigned char first, unsigned char second, unsigned char third)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    auto hasByte = [&](unsigned char byte) {
        const std::uint64_t difference = word ^ (kOnes * byte);
        return (difference - kOnes) & ~difference;
    };
    const std::uint64_t control = (word - kOnes * 0x20) & ~word;
    return ((word | control | hasByte(first) | hasByte(second) | hasByte(third)) & kHighs) != 0;
}

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool FNIsValidUTF8(std::string_view text);
// Appends the code point (at most U+10FFFF) as UTF-8.
void FNAppendUTF8(std::string& out, std::uint32_t code);
