/*
 * Turns each wallpaper change into six numbers, one per counter key, and sends the known ones when
 * asked to save. An update first clears the slots of its locations to -1 and then fills in what it
 * can work out, so nothing from the previous wallpaper lingers there. Location bit 1 is the lock
 * screen and bit 2 the home screen.
 */
#include "wallpaper/HTWallpaperTallyLogger.h"

#include "aggregation/AGClient.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The order must match the slots of values_, because saving pairs key and value by index.
constexpr std::array<const char*, 6> kKeys = {
    "com.varnel.hearth.wallpaper.lockscreen.type",     "com.varnel.hearth.wallpaper.lockscreen.identifier",
    "com.varnel.hearth.wallpaper.homescreen.type",     "com.varnel.hearth.wallpaper.homescreen.identifier",
    "com.varnel.hearth.flickerwallpaper.enabled",      "com.varnel.hearth.wallpaper.shared"};

// The name's integer value as a number reads it: leading digits, 0 for none.
std::int64_t integerValue(const std::string& name)
{
    return std::strtoll(name.c_str(), nullptr, 10);
}

} // namespace

HTWallpaperTallyLogger::HTWallpaperTallyLogger()
{
    values_.fill(-1);
    _clearTallyKeysForLocations(3);
}

void HTWallpaperTallyLogger::_clearTallyKeysForLocations(int locations)
{
    if (locations & 1)
        values_[0] = values_[1] = values_[4] = -1;
    if (locations & 2)
        values_[2] = values_[3] = -1;
    // Whether the wallpaper is shared concerns both locations, so a change to either one resets
    // it.
    values_[5] = -1;
}

void HTWallpaperTallyLogger::updateWallpaperTallyKeysForLocationsWithHasVideoHasProceduralName(
    int locations, bool hasVideo, bool hasProcedural, const std::string& name)
{
    _clearTallyKeysForLocations(locations);
    // Procedural wins over everything else. Otherwise a named still gives 3, a named video 4, an
    // unnamed still 1 and an unnamed video 2.
    const std::int64_t type = hasProcedural ? 0 : name.empty() ? (hasVideo ? 2 : 1) : (hasVideo ? 4 : 3);
    if (locations & 1)
        values_[0] = type;
    if (locations & 2)
        values_[2] = type;
    if (!name.empty()) {
        const std::int64_t identifier = integerValue(name);
        // "12abc" gives 12 and a name without leading digits gives 0, which is still recorded; a
        // negative number leaves the slot unknown.
        if (identifier >= 0) {
            if (locations & 1)
                values_[1] = identifier;
            if (locations & 2)
                values_[3] = identifier;
        }
    }
    if (locations & 1)
        values_[4] = hasVideo ? 1 : 0;
    values_[5] = locations == 3 ? 1 : 0;
}

void HTWallpaperTallyLogger::saveWallpaperTallyCurrentValues() const
{
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i] >= 0)
            AGClientSetValueForScalarKey(kKeys[i], values_[i]);
}
