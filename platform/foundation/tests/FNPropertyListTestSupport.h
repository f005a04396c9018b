/*
 * Lays out a complete binary property list in memory from objects the caller has already encoded,
 * and overwrites single trailer fields in a finished one. The builder checks nothing: references,
 * sizes and the top object go out as given, so a test can describe a malformed file as easily as a
 * good one. `FNWithTrailerField` then works on the bytes `build` returns, counting back from their
 * end.
 */
#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// Builds binary property lists by hand: objects given as raw bytes, in object-number order, with
// the offset table and trailer made to fit. Tests then break single fields on purpose.
struct FNBinaryPropertyListBuilder {
    // An object's index here is the number that reference bytes inside other objects must use, so
    // the order of `add` calls matters.
    std::vector<FNData> objects;
    unsigned offsetSize = 1;
    unsigned referenceSize = 1;
    std::uint64_t topObject = 0;

    FNBinaryPropertyListBuilder& add(std::initializer_list<std::uint8_t> bytes)
    {
        objects.emplace_back(bytes);
        return *this;
    }
    FNBinaryPropertyListBuilder& add(FNData bytes)
    {
        objects.push_back(std::move(bytes));
        return *this;
    }

    FNData build() const
    {
        FNData out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<std::uint64_t> offsets;
        for (const FNData& object : objects) {
            // Offsets count from the start of the file, header included, so the first object is at
            // 8.
            offsets.push_back(out.size());
            out.insert(out.end(), object.begin(), object.end());
        }
        const std::uint64_t tableOffset = out.size();
        for (std::uint64_t offset : offsets)
            appendBigEndian(out, offset, offsetSize);
        // Six zero bytes, two size bytes and three 8-byte numbers make the 32-byte trailer.
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<std::uint8_t>(offsetSize));
        out.push_back(static_cast<std::uint8_t>(referenceSize));
        appendBigEndian(out, objects.size(), 8);
        appendBigEndian(out, topObject, 8);
        appendBigEndian(out, tableOffset, 8);
        return out;
    }

    static void appendBigEndian(FNData& out, std::uint64_t value, unsigned size)
    {
        // Highest byte first: 300 in two bytes gives 0x01, 0x2C.
        for (unsigned i = size; i-- > 0;)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
};

// Trailer fields, as offsets from the end of the file.
enum class FNTrailerField { OffsetSize = 26, ReferenceSize = 25, ObjectCount = 24, TopObject = 16, TableOffset = 8 };

inline FNData FNWithTrailerField(FNData data, FNTrailerField field, std::uint64_t value)
{
    const std::size_t size = field == FNTrailerField::OffsetSize || field == FNTrailerField::ReferenceSize ? 1 : 8;
    // Each enumerator's value is its field's distance from the end, so the data must be at least
    // that long.
    const std::size_t at = data.size() - static_cast<std::size_t>(field);
    for (std::size_t i = 0; i < size; ++i)
        data.at(at + i) = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    return data;
}

inline FNData FNDataFromText(std::string_view text)
{
    return FNData(text.begin(), text.end());
}
