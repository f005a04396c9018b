#include "services/HTMachWallpaperRequests.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXImageArchiver.h"
#include "core/HTCommon.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "surfaces/SFSurface.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"

#include <cmath>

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

// The preview of a snapshot at a width in points, archived; 5 when there is no picture to send.
int wallpaperRequestPreview(MPServerCall& call, bool homeScreen)
{
    auto cache = HTWallpaperController::sharedInstance()->previewCache();
    auto snapshot = cache ? (homeScreen ? cache->homeScreenSnapshot() : cache->lockScreenSnapshot()) : nullptr;
    const double width = call.float64(0);
    std::shared_ptr<GXImage> preview;
    if (snapshot && snapshot->size().width > 0)
        preview = HTScaledWallpaperPreviewImage(snapshot, width / snapshot->size().width);
    FNData archive = GXImageArchiver::archivedDataWithImage(preview);
    if (archive.empty())
        return kHTMachResultFailure;
    call.setBytes(0, std::move(archive));
    return kHTMachResultSuccess;
}

} // namespace

std::shared_ptr<GXImage> HTScaledWallpaperPreviewImage(const std::shared_ptr<GXImage>& image, double factor)
{
    if (!image || !std::isfinite(factor) || factor <= 0)
        return nullptr;
    const double scale = HTScreenScaleOrOne();
    const double pixelWidth = std::ceil(image->size().width * scale * factor);
    const double pixelHeight = std::ceil(image->size().height * scale * factor);
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth * pixelHeight > GXImage::kDefaultMaximumPixelCount)
        return nullptr;
    const FNSize size{pixelWidth / scale, pixelHeight / scale};
    GXContext context(size, scale);
    context.drawImage(*image, FNRect{{0, 0}, size});
    return context.takeImage();
}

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

int _HTXXSetWallpaperImageSurface(MPServerCall& call)
{
    call.setUInt8(0, false);
    // The right is let go when this returns, whether or not it named a surface.
    auto right = call.takeRight(0);
    auto surface = SFSurface::lookupFromMachPort(right);
    if (!surface)
        return kHTMachResultSuccess;
    if (double(surface->pixelWidth()) * surface->pixelHeight() > GXImage::kDefaultMaximumPixelCount) {
        FNLog("Wallpaper surface too large: %@", surface);
        return kHTMachResultSuccess;
    }
    auto image = surface->copyImageWithScale(HTScreenScaleOrOne());
    auto manager = HTWallpaperController::sharedInstance()->wallpaperConfigurationManager();
    const bool set =
        image && manager && manager->setWallpaperImageWallpaperOptionsForVariants(image, wallpaperRequestOptions(call), call.uint8(1));
    call.setUInt8(0, set);
    return kHTMachResultSuccess;
}

int _HTXXSetProceduralWallpaper(MPServerCall& call)
{
    // The reserved identifier takes the procedural wallpaper away; options count only as a dictionary.
    std::optional<std::string> identifier = call.string(0);
    if (identifier == kHTProceduralWallpaperUnsetIdentifier)
        identifier.reset();
    const FNValue options = HTMachPropertyListFromRequest(call.bytes(2), HTMachPropertyListKind::Dictionary).value_or(FNValue());
    if (auto manager = HTWallpaperController::sharedInstance()->wallpaperConfigurationManager())
        manager->setProceduralWallpaperIdentifierOptionsForVariants(identifier, options, call.uint8(1));
    return kHTMachResultSuccess;
}

int _HTXXSetWallpaperVideo(MPServerCall& call)
{
    call.setUInt8(0, false);
    const std::optional<std::string> path = call.string(0);
    if (!path || path->empty() || !path->starts_with('/'))
        return kHTMachResultSuccess;
    auto manager = HTWallpaperController::sharedInstance()->wallpaperConfigurationManager();
    const bool set = manager && manager->setVideoURLForVariantShoudCropRelativeCropRect(
                                    "file://" + *path, HTFWallpaperVariantLockScreen, call.uint8(1) != 0,
                                    FNRect::make(call.float32(2), call.float32(3), call.float32(4), call.float32(5)));
    call.setUInt8(0, set);
    return kHTMachResultSuccess;
}

int _HTXXRemoveWallpaperVideo(MPServerCall& call)
{
    if (auto manager = HTWallpaperController::sharedInstance()->wallpaperConfigurationManager())
        manager->removeVideoForVariants(HTFWallpaperLocationBoth);
    call.setUInt8(0, true);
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

int _HTXXGetWallpaperLegibilitySettings(MPServerCall& call)
{
    // Zero bytes for a variant without settings (only the lock and home screens have any).
    const int variant = call.uint8(0);
    if (variant != HTFWallpaperVariantLockScreen && variant != HTFWallpaperVariantHomeScreen)
        return kHTMachResultSuccess;
    if (auto settings = HTWallpaperController::sharedInstance()->legibilitySettingsForVariant(variant))
        call.setBytes(0, settings->archivedData());
    return kHTMachResultSuccess;
}

int _HTXXAddWallpaperAnimationSuspensionAssertion(MPServerCall& call)
{
    auto port = call.takeRight(1);
    if (!HTMachCheckEntitlement(call.token(), kWallpaperAnimationSuspensionEntitlement, "_HTXXAddWallpaperAnimationSuspensionAssertion"))
        return kHTMachResultFailure;
    static constexpr const char* handler = "_HTXXAddWallpaperAnimationSuspensionAssertion";
    if (!HTMachClientPortCanHoldState(port, handler))
        return kHTMachResultFailure;
    // Served on the background thread: the wallpaper and the watch belong to the main thread (where
    // a port that died meanwhile starts nothing).
    FNQueue::main()->async([reason = call.string(0).value_or(std::string()), port = std::move(port)]() mutable {
        HTMachHoldWhileClientPortLives(
            std::move(port), handler, [reason] { HTWallpaperController::sharedInstance()->suspendWallpaperAnimationForReason(reason); },
            [reason] {
                if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
                    wallpaper->resumeWallpaperAnimationForReason(reason);
            });
    });
    return kHTMachResultSuccess;
}

int _HTXXGetHomeScreenWallpaperPreview(MPServerCall& call)
{
    return wallpaperRequestPreview(call, true);
}

int _HTXXGetLockScreenWallpaperPreview(MPServerCall& call)
{
    return wallpaperRequestPreview(call, false);
}
