#include "services/HTMachWallpaperRequests.h"

#include "compositing/GXImage.h"
#include "compositing/GXImageArchiver.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

constexpr char kSetWallpaperVariantEntitlement[] = "com.varnel.hearth.setWallpaperVariant";
constexpr char kWallpaperAnimationSuspensionEntitlement[] = "com.varnel.hearth.wallpaperAnimationSuspension";

// The options fields of a wallpaper setter, from the argument after the variants on.
std::shared_ptr<HTFWallpaperOptions> wallpaperRequestOptions(const MPServerCall& call)
{
    return HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        call.string(12).value_or(std::string()), call.float32(2), call.float32(3), call.uint8(8) != 0,
        FNRect::make(call.float32(4), call.float32(5), call.float32(6), call.float32(7)), call.uint8(9) != 0, call.uint8(10) != 0,
        call.float64(11));
}

} // namespace

int _HTXXSetWallpaperImage(MPServerCall& call)
{
    call.setUInt8(0, false);
    const auto archive = call.bytes(0);
    if (archive.empty())
        return kHTMachResultSuccess;
    // Another process's bytes: only an image archive is read, and the picture within its bound.
    std::string error;
    auto image = GXImageArchiver::unarchivedImageWithData(archive, &error);
    if (!image) {
        FNLog("Error unarchiving wallpaper image: %@", error);
        return kHTMachResultSuccess;
    }
    auto manager = HTWallpaperController::sharedInstance()->wallpaperConfigurationManager();
    const bool set = manager && manager->setWallpaperImageWallpaperOptionsForVariants(image, wallpaperRequestOptions(call), call.uint8(1));
    call.setUInt8(0, set);
    return kHTMachResultSuccess;
}

int _HTXXSetWallpaperVariant(MPServerCall& call)
{
    call.setUInt8(0, false);
    if (!HTMachCheckEntitlement(call.token(), kSetWallpaperVariantEntitlement, "_HTXXSetWallpaperVariant"))
        return kHTMachResultFailure;
    const int variant = call.uint8(0);
    if (variant == HTFWallpaperVariantLockScreen || variant == HTFWallpaperVariantHomeScreen) {
        HTWallpaperController::sharedInstance()->setVariant(variant);
        call.setUInt8(0, true);
    }
    return kHTMachResultSuccess;
}

int _HTXXGetWallpaperOptions(MPServerCall& call)
{
    const int variant = call.uint8(0);
    std::shared_ptr<HTFWallpaperOptions> options;
    if (variant == HTFWallpaperVariantLockScreen || variant == HTFWallpaperVariantHomeScreen)
        if (auto manager = HTWallpaperController::sharedInstance()->wallpaperConfigurationManager())
            if (auto configuration = manager->wallpaperConfigurationForVariant(variant))
                options = configuration->wallpaperOptions();
    if (!options)
        return kHTMachResultSuccess; // every output stays zero
    const FNRect crop = options->cropRect();
    call.setFloat(0, float(options->parallaxFactor()));
    call.setFloat(1, float(options->zoomScale()));
    call.setFloat(2, float(crop.origin.x));
    call.setFloat(3, float(crop.origin.y));
    call.setFloat(4, float(crop.size.width));
    call.setFloat(5, float(crop.size.height));
    call.setUInt8(6, options->supportsCropping());
    call.setUInt8(7, options->isPortrait());
    call.setUInt8(8, options->hasVideo());
    call.setDouble(9, options->stillTimeInVideo());
    return kHTMachResultSuccess;
}

int _HTXXAddWallpaperAnimationSuspensionAssertion(MPServerCall& call)
{
    auto port = call.takeRight(1);
    if (!HTMachCheckEntitlement(call.token(), kWallpaperAnimationSuspensionEntitlement, "_HTXXAddWallpaperAnimationSuspensionAssertion"))
        return kHTMachResultFailure;
    // Served on the background thread: the wallpaper and the watch belong to the main thread.
    FNQueue::main()->async([reason = call.string(0).value_or(std::string()), port = std::move(port)]() mutable {
        HTWallpaperController::sharedInstance()->suspendWallpaperAnimationForReason(reason);
        HTMachHoldWhileClientPortLives(std::move(port), [reason] {
            if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
                wallpaper->resumeWallpaperAnimationForReason(reason);
        });
    });
    return kHTMachResultSuccess;
}
