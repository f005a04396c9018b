#include "softwareupdate/HTSoftwareUpdateSizeStrings.h"

#include "foundation/FNFormat.h"
#include "foundation/FNNumberFormatter.h"

#include <array>
#include <cmath>

std::string HTSoftwareUpdateSizeString(std::uint64_t bytes)
{
    static constexpr std::array<const char*, 5> units = {"bytes", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (value >= 1000.0 && unit + 1 < units.size()) {
        value /= 1000.0;
        ++unit;
    }
    // One decimal below ten units, whole numbers above.
    const double rounded = unit == 0 ? value : value < 10 ? std::round(value * 10) / 10 : std::round(value);
    FNNumberFormatter formatter;
    return FNFormat("%@ %@", formatter.stringFromNumber(rounded), units[unit]);
}
