#include "testrecipes/HTWallpaperStyleRecipe.h"

#include "groundwork/GWUIAnimationFactory.h"
#include "wallpaper/HTWallpaperController.h"

void HTWallpaperStyleRecipe::handleVolumeIncrease()
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        kStyle, kPriority, wallpaper->variant(), GWUIAnimationFactory::factoryWithDuration(kAnimationDuration));
}

void HTWallpaperStyleRecipe::handleVolumeDecrease()
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
        kPriority, wallpaper->variant(), GWUIAnimationFactory::factoryWithDuration(kAnimationDuration));
}
