#pragma once

#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "ports/MPPort.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// A peer's own encoder of the services' request layout, written from the wire format rather than
// borrowed from the shell: a 24-byte header, then (complex requests) the descriptor count and one
// 12-byte descriptor per port or region, then the NDR record and the inline arguments, each on a
// word boundary.
class HTWireRequest {
public:
    explicit HTWireRequest(std::int32_t identifier) : identifier_(identifier) {}

    HTWireRequest& int32(std::int32_t value) { return word(std::uint32_t(value)); }
    HTWireRequest& uint32(std::uint32_t value) { return word(value); }
    HTWireRequest& uint8(std::uint8_t value) { return word(value); }
    HTWireRequest& float32(float value)
    {
        std::uint32_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        return word(raw);
    }
    HTWireRequest& float64(double value)
    {
        std::uint64_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        return word(std::uint32_t(raw)).word(std::uint32_t(raw >> 32));
    }
    // Offset word, count word (bytes with the NUL), the bytes padded to a word.
    HTWireRequest& string(std::string_view text)
    {
        word(0).word(std::uint32_t(text.size() + 1));
        arguments_.insert(arguments_.end(), text.begin(), text.end());
        arguments_.push_back(0);
        arguments_.resize((arguments_.size() + 3) & ~std::size_t(3), 0);
        return *this;
    }
    // A port descriptor carrying a send right; a null right is a descriptor naming no port.
    HTWireRequest& sendRight(std::shared_ptr<MPSendRight> right)
    {
        descriptor(0, 0, std::uint32_t(17) << 16);
        rights_.push_back(std::move(right));
        return *this;
    }
    // An out-of-line region: its descriptor, and its count word inline.
    HTWireRequest& data(FNData bytes)
    {
        descriptor(0, std::uint32_t(bytes.size()), std::uint32_t(1) << 24);
        word(std::uint32_t(bytes.size()));
        regions_.push_back(std::move(bytes));
        return *this;
    }
    HTWireRequest& plist(const FNValue& value)
    {
        return data(FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary).value_or(FNData()));
    }

    MPMessage message() const
    {
        MPMessage message;
        FNData& bytes = message.bytes;
        const bool complex = !descriptors_.empty();
        // Bits: complex flag, the reply right made send-once (21).
        append(bytes, (complex ? 0x80000000u : 0u) | 21u);
        for (std::uint32_t field : {0u, 0u, 0u, 0u})
            append(bytes, field);
        append(bytes, std::uint32_t(identifier_));
        if (complex) {
            append(bytes, std::uint32_t(descriptors_.size() / 12));
            bytes.insert(bytes.end(), descriptors_.begin(), descriptors_.end());
        }
        if (!arguments_.empty()) {
            append(bytes, 0);          // NDR record: version and byte order ...
            append(bytes, 0x00000001); // ... little-endian, IEEE floats
            bytes.insert(bytes.end(), arguments_.begin(), arguments_.end());
        }
        const std::uint32_t size = std::uint32_t(bytes.size());
        for (int shift = 0; shift < 32; shift += 8)
            bytes[4 + shift / 8] = std::uint8_t(size >> shift);
        message.ports = rights_;
        message.outOfLine = regions_;
        return message;
    }

private:
    static void append(FNData& bytes, std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(std::uint8_t(value >> shift));
    }
    HTWireRequest& word(std::uint32_t value)
    {
        append(arguments_, value);
        return *this;
    }
    void descriptor(std::uint32_t first, std::uint32_t second, std::uint32_t typeWord)
    {
        append(descriptors_, first);
        append(descriptors_, second);
        append(descriptors_, typeWord);
    }

    std::int32_t identifier_;
    FNData descriptors_;
    FNData arguments_;
    std::vector<std::shared_ptr<MPSendRight>> rights_;
    std::vector<FNData> regions_;
};
