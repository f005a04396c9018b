#pragma once

#include "foundation/FNObject.h"

#include <array>
#include <cstdint>
#include <string>

// Remembers which kind of wallpaper each location shows and reports it to the usage counters;
// values still unknown (-1) are not reported.
class HTWallpaperTallyLogger : public FNObject {
public:
    HTWallpaperTallyLogger();

    void updateWallpaperTallyKeysForLocationsWithHasVideoHasProceduralName(int locations, bool hasVideo,
                                                                          bool hasProcedural, const std::string& name);
    void saveWallpaperTallyCurrentValues() const;
    void _clearTallyKeysForLocations(int locations);

    std::int64_t lockscreenWallpaperType() const { return values_[0]; }
    std::int64_t lockscreenWallpaperIdentifier() const { return values_[1]; }
    std::int64_t homescreenWallpaperType() const { return values_[2]; }
    std::int64_t homescreenWallpaperIdentifier() const { return values_[3]; }
    std::int64_t flickerWallpaperEnabled() const { return values_[4]; }
    std::int64_t sharedWallpaper() const { return values_[5]; }

private:
    std::array<std::int64_t, 6> values_;
};
