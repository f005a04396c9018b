#pragma once

#include "foundation/FNFileIO.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum class FNPropertyListFormat { XML, Binary };

// What reading a file of saved state found (FNSavedFile reads them).
enum class FNSavedFileState { Missing, Read, Corrupt, Unreadable };

// Turns values into property-list data and back, in the XML and the binary form. Property lists
// hold booleans, integers, reals, strings, data, dates, arrays and dictionaries; null values and
// object references cannot be written. Data from outside is validated throughout: anything
// malformed or hostile is refused with nothing and, when asked, a sentence saying why.
class FNPropertyListSerialization : public FNObject {
public:
    static std::optional<FNData> dataWithPropertyList(const FNValue& propertyList, FNPropertyListFormat format,
                                                      std::string* error = nullptr);
    // Reads either form: data that starts with the binary magic is binary, anything else XML.
    static std::optional<FNValue> propertyListWithData(std::span<const std::uint8_t> data,
                                                       FNPropertyListFormat* formatOut = nullptr,
                                                       std::string* error = nullptr);

    static std::optional<FNValue> propertyListWithContentsOfFile(const std::string& devicePath,
                                                                 FNPropertyListFormat* formatOut = nullptr,
                                                                 std::string* error = nullptr);
    // Writes atomically; the file keeps its old contents when the value cannot be written.
    static bool writePropertyListToFile(const FNValue& propertyList, const std::string& devicePath,
                                        FNPropertyListFormat format, std::string* error = nullptr);
};
