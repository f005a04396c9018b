/*
 * Reads and writes two values that persist in the shell's local defaults domain, each through its
 * own property. The date and the count are stored independently: setting a new date leaves the
 * count as it was, so a caller starting a new day writes both.
 */
#pragma once

#include "foundation/FNDate.h"
#include "groundwork/GWAbstractDefaultDomain.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

// Wallpaper settings of the shell's local defaults: when the live wallpaper last played and how
// often it has played that day.
class HTWallpaperDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTWallpaperDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::optional<FNDate> dateFlickerWallpaperLastPlayed() const { return dateLastPlayed_.value().asDate(); }
    void setDateFlickerWallpaperLastPlayed(FNDate date) { dateLastPlayed_.set(FNValue(date)); }
    std::int64_t flickerWallpaperPlayCount() const
    {
        // The range 0 to 2147483647 is applied on reading; the setter stores the count as given.
        return playCount_.integerValueInRange(0, std::numeric_limits<std::int32_t>::max());
    }
    void setFlickerWallpaperPlayCount(std::int64_t count) { playCount_.set(FNValue(count)); }

private:
    // The default holds no date, so a wallpaper that never played is told apart from one played
    // long ago.
    GWDefaultProperty dateLastPlayed_{*this, "dateFlickerWallpaperLastPlayed", "HTDateFlickerWallpaperLastPlayed", FNValue()};
    GWDefaultProperty playCount_{*this, "flickerWallpaperPlayCount", "HTFlickerWallpaperPlayCount", FNValue(std::int64_t(0))};
};
