#include "testrecipes/HTComposedWallpaperTestRecipe.h"

#include "hearthwallpaper/HTFFileCache.h"
#include "wallpaper/HTComposedWallpaperSpecification.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

FNValue htComposedRecipeColor(int red, int green, int blue)
{
    return FNValue::dictionary(
        {{"type", "color"}, {"value", FNValue::dictionary({{"red", red}, {"green", green}, {"blue", blue}})}});
}

FNValue htComposedRecipeImage(char letter, const char* sizing)
{
    return FNValue::dictionary({{"type", "image"}, {"URL", HTComposedWallpaperTestRecipe::imageURL(letter)}, {"sizing", sizing}});
}

} // namespace

std::string HTComposedWallpaperTestRecipe::imageURL(char letter)
{
    return std::string("file://") + kImageDirectory + "/" + letter + (letter == 'C' ? ".png" : ".jpg");
}

HTComposedWallpaperTestRecipe::HTComposedWallpaperTestRecipe()
{
    const FNValue green = htComposedRecipeColor(0, 1, 0);
    wallpaperSpecifications_ = FNValue::array({
        FNValue::array({htComposedRecipeColor(1, 0, 0)}),
        FNValue::array({green, htComposedRecipeImage('A', "center")}),
        FNValue::array({green, htComposedRecipeImage('A', "fit")}),
        FNValue::array({green, htComposedRecipeImage('A', "fill")}),
        FNValue::array({htComposedRecipeColor(1, 1, 0), htComposedRecipeImage('A', "fit"), htComposedRecipeImage('B', "fit")}),
        FNValue::array({green, htComposedRecipeImage('C', "fill")}),
        FNValue::array({green, htComposedRecipeImage('D', "fill")}),
        FNValue::array({green, htComposedRecipeImage('E', "fill")}),
        FNValue::array({green, htComposedRecipeImage('F', "fill")}),
    });
}

void HTComposedWallpaperTestRecipe::handleVolumeIncrease()
{
    const FNValue::Array* specifications = wallpaperSpecifications_.asArray();
    const std::size_t count = specifications ? specifications->size() : 0;
    if (count == 0)
        return;
    // A new enumerator when there is none or it is exhausted: the tenth press shows the first.
    std::size_t next = wallpaperSpecificationEnumerator_ ? *wallpaperSpecificationEnumerator_ + 1 : 0;
    if (next >= count)
        next = 0;
    wallpaperSpecificationEnumerator_ = next;
    const FNValue propertyList =
        FNValue::dictionary({{"version", 1}, {"layers", (*specifications)[next]}});
    if (auto specification = HTComposedWallpaperSpecification::withPropertyList(propertyList))
        HTWallpaperController::sharedInstance()->setOverriddenComposedWallpaperSpecification(specification);
}

void HTComposedWallpaperTestRecipe::handleVolumeDecrease()
{
    if (auto cache = HTWallpaperController::sharedInstance()->downloadedWallpaperCache())
        cache->removeAllFiles();
}
