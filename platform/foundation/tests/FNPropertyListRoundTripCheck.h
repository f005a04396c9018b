#pragma once

#include "foundation/FNPropertyListCodec.h"
#include "foundation/FNPropertyListSerialization.h"

#include <cmath>

// What the property-list fuzz targets check, and the regression tests with them: decoding never
// crashes, a refusal says why, whatever decodes can be described, and it writes back in both
// forms and reads back equal.

using FNPropertyListDecoder = std::optional<FNValue> (*)(std::span<const std::uint8_t>, std::string*);

// The value as the XML form keeps it: dates to the whole second.
inline FNValue FNWithWholeSecondDates(const FNValue& value)
{
    if (std::optional<FNDate> date = value.asDate())
        return FNDate::withTimeIntervalSince1970(std::floor(date->timeIntervalSince1970()));
    FNValue copy = value;
    if (value.isArray())
        for (FNValue& item : copy.mutableArray())
            item = FNWithWholeSecondDates(item);
    if (value.isDictionary())
        for (auto& [key, item] : copy.mutableDictionary())
            item = FNWithWholeSecondDates(item);
    return copy;
}

// What went wrong with the input, or nothing when all held.
inline std::string FNPropertyListRoundTripFailure(std::span<const std::uint8_t> data, FNPropertyListFormat form)
{
    const FNPropertyListDecoder decode =
        form == FNPropertyListFormat::XML ? &FNXMLPropertyListRead : &FNBinaryPropertyListRead;
    std::string error;
    std::optional<FNValue> value = decode(data, &error);
    if (!value)
        return error.empty() ? "refused without a reason" : "";
    // What is read can be logged: describing it is safe whatever it holds.
    (void)value->description();
    for (FNPropertyListFormat format : {FNPropertyListFormat::XML, FNPropertyListFormat::Binary}) {
        std::optional<FNData> written = FNPropertyListSerialization::dataWithPropertyList(*value, format, &error);
        if (!written) {
            // The binary form holds every value either reader gives, and each form what it read;
            // only XML may refuse what came from binary (control characters, far-off dates).
            if (format == FNPropertyListFormat::Binary || format == form)
                return "a decoded value does not write back: " + error;
            continue;
        }
        FNPropertyListFormat readFormat{};
        std::optional<FNValue> again = FNPropertyListSerialization::propertyListWithData(*written, &readFormat, &error);
        if (!again)
            return "written data does not read back: " + error;
        if (readFormat != format)
            return "written data reads as the other form";
        const FNValue expected = format == FNPropertyListFormat::XML ? FNWithWholeSecondDates(*value) : *value;
        if (*again != expected)
            return "the value read back differs: " + again->description().substr(0, 200);
    }
    return "";
}
