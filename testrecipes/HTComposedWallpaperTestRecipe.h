#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "testrecipes/HTTestRecipe.h"

#include <cstddef>
#include <optional>
#include <string>

// "Test Composed Wallpapers": each volume up shows the next of nine composed wallpapers (colours
// and the device's test images at each sizing) in place of the one in use, starting over after
// the ninth; volume down empties the cache of downloaded wallpaper images.
class HTComposedWallpaperTestRecipe : public FNObject, public HTTestRecipe {
public:
    // The test images of the device (A to F; C is a PNG, the rest JPEG).
    static constexpr const char* kImageDirectory = "/System/Library/Wallpaper/TestRecipes";
    static std::string imageURL(char letter);
    static std::string title() { return "Test Composed Wallpapers"; }

    HTComposedWallpaperTestRecipe();

    // The layer arrays, in order.
    const FNValue& wallpaperSpecifications() const { return wallpaperSpecifications_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    FNValue wallpaperSpecifications_;
    // The position of the enumerator over the specifications; none before the first press.
    std::optional<std::size_t> wallpaperSpecificationEnumerator_;
};
