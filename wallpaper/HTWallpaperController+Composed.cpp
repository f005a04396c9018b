/*
 * Builds wallpapers from composed specifications and owns the helpers around them: the preview
 * cache, the download cache and the tally logger. Setting a specification starts a builder that
 * uses the download cache; its image is passed to the main queue and there handed to the
 * configuration manager. The download cache and the logger are made on first use and then kept.
 * Tally values are saved when a configuration is recorded and again at midnight.
 */
#include "wallpaper/HTWallpaperController.h"

#include "compositing/GXImage.h"
#include "foundation/FNError.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "hearthwallpaper/HTFFileCache.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTComposedWallpaperBuilder.h"
#include "wallpaper/HTComposedWallpaperSpecification.h"
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"
#include "wallpaper/HTWallpaperTallyLogger.h"

#include <cstdio>

void HTWallpaperController::_initialisePreviewCache()
{
    previewCache_ = std::make_shared<HTWallpaperPreviewSnapshotCache>(HTFMappedImageCache::wallpaperCache());
    previewCache_->startObserving();
}

void HTWallpaperController::setOverriddenComposedWallpaperSpecification(
    const std::shared_ptr<HTComposedWallpaperSpecification>& specification)
{
    // Compares identity, not content, so an equal specification in another object still causes a
    // rebuild.
    if (specification == overriddenComposedWallpaperSpecification_)
        return;
    // Specifications are immutable, so the copy is the object itself.
    overriddenComposedWallpaperSpecification_ = specification;
    // With a null specification this does nothing: the override is forgotten, but the wallpaper
    // already set stays.
    _rebuildComposedWallpapers();
}

void HTWallpaperController::_checkForComposedWallpapersAtLaunch()
{
    if (overriddenComposedWallpaperSpecification_)
        _rebuildComposedWallpapers();
}

void HTWallpaperController::_rebuildComposedWallpapers()
{
    auto specification = overriddenComposedWallpaperSpecification_;
    if (!specification)
        return;
    ++composedBuilds_;
    auto builder = std::make_shared<HTComposedWallpaperBuilder>(downloadedWallpaperCache());
    // The handler holds the controller weakly, so a pending build does not keep it alive. It holds
    // the builder strongly, so the builder lasts as long as the handler does.
    std::weak_ptr<HTWallpaperController> weak = self();
    builder->buildWallpaperFromSpecificationCompletionHandler(
        specification, [weak, builder](const std::shared_ptr<GXImage>& image, const auto&) {
            // A build without an image leaves the current wallpaper as it is; the handler's second
            // argument is not looked at.
            if (auto controller = weak.lock(); controller && image)
                controller->_backgroundSetWallpaperForLocationsFromImageName(3, image, "SharedComposedWallpaper");
        });
}

void HTWallpaperController::_backgroundSetWallpaperForLocationsFromImageName(int locations,
                                                                            const std::shared_ptr<GXImage>& image,
                                                                            const std::string& name)
{
    // The values follow the order of the function's name: parallax and zoom 1, no cropping and
    // hence an empty rectangle, portrait, no video, still time 0.
    auto options = HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        name, 1.0, 1.0, false, FNRect{}, true, false, 0);
    std::weak_ptr<HTWallpaperController> weak = self();
    // The controller is checked again on the main queue, as it may have gone while the block
    // waited. The image and options are held by the block.
    FNQueue::main()->async([weak, image, options, locations] {
        if (auto controller = weak.lock())
            controller->wallpaperConfigurationManager()->setWallpaperImageWallpaperOptionsForVariants(image, options,
                                                                                                      locations);
    });
}

std::shared_ptr<HTFFileCache> HTWallpaperController::downloadedWallpaperCache()
{
    if (downloadedWallpaperCache_)
        return downloadedWallpaperCache_;
    // The shared resources of the shell live in its caches directory on this device.
    const std::string directory = "/home/Library/Caches/com.varnel.hearth/Wallpaper/Cache";
    FNError error;
    // A failure is only logged; the cache is still made on that directory and kept, so creation is
    // not tried again by later calls.
    if (!FNFileManager::defaultManager()->createDirectoryAtPath(directory, true, &error))
        FNLog("Error creating wallpaper download cache directory: %@", error.description);
    auto store = std::make_shared<HTFFileCacheFileStore>(directory);
    auto faults = std::make_shared<HTFFileCacheURLFaultHandler>(std::vector<double>{15, 30, 60, 300, 600});
    downloadedWallpaperCache_ = std::make_shared<HTFFileCache>(store, faults, 104857600, 200, 1209600, 2592000);
    return downloadedWallpaperCache_;
}

std::shared_ptr<HTWallpaperTallyLogger> HTWallpaperController::wallpaperTallyLogger()
{
    if (!wallpaperTallyLogger_)
        wallpaperTallyLogger_ = std::make_shared<HTWallpaperTallyLogger>();
    return wallpaperTallyLogger_;
}

void HTWallpaperController::_saveWallpaperTallyKeysForLocationsWithConfiguration(
    int locations, const std::shared_ptr<HTFWallpaperConfiguration>& configuration)
{
    if (!configuration)
        return;
    // The keys are updated before the save, so that the saved values describe the new
    // configuration.
    auto logger = wallpaperTallyLogger();
    logger->updateWallpaperTallyKeysForLocationsWithHasVideoHasProceduralName(
        locations, configuration->videoURL().has_value(), configuration->proceduralWallpaper().has_value(),
        configuration->wallpaperOptions()->name());
    logger->saveWallpaperTallyCurrentValues();
}

void HTWallpaperController::_noteSignificantTimeChanged(const FNValue& userInfo)
{
    // A missing or unreadable flag counts as false, so other significant time changes save
    // nothing.
    if (userInfo["HTSignificantTimeChangeWasMidnight"].boolValue(false))
        wallpaperTallyLogger()->saveWallpaperTallyCurrentValues();
}
