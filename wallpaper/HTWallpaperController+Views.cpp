/*
 * Builds, replaces and removes the wallpaper views so that they match the configuration manager.
 * There is either one shared view or a separate view for each variant, and the two update methods
 * move between these layouts by clearing the views of the other. A view that already shows the
 * right configuration is kept. Afterwards _updateWallpaperForLocationsWithCompletion applies the
 * controller's stored settings to whatever views now exist. The thumbnail methods read the same
 * configurations without touching the views.
 */
#include "wallpaper/HTWallpaperController.h"

#include "compositing/GXImage.h"
#include "foundation/FNQueue.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "hearthwallpaper/HTFProceduralWallpaperView.h"
#include "hearthwallpaper/HTFStaticWallpaperView.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"

#include <cmath>

namespace {

// Smallest magnitude of parallax factor that counts as parallax. A factor of 0 turns it off, while
// -0.5 leaves it on because the sign is dropped before comparing.
constexpr double kParallaxEpsilon = 1.1920929e-7;

} // namespace

bool HTWallpaperController::variantsShareWallpaper()
{
    return wallpaperConfigurationManager()->variantsShareWallpaperConfiguration();
}

bool HTWallpaperController::variantsShareWallpaperIgnoringVideo()
{
    return wallpaperConfigurationManager()->variantsShareWallpaperConfigurationForTypes(6);
}

std::shared_ptr<HTFWallpaperView> HTWallpaperController::vendWallpaperViewForVariant(int variant)
{
    auto manager = wallpaperConfigurationManager();
    return vendWallpaperViewForConfigurationForVariantShared(manager->wallpaperConfigurationForVariant(variant), variant,
                                                             manager->variantsShareWallpaperConfiguration());
}

// Returns a configured view that is not yet in the container; inserting it is the caller's job.
// The result is null without a configuration or for a type the switch does not list, so callers
// must test it.
std::shared_ptr<HTFWallpaperView> HTWallpaperController::vendWallpaperViewForConfigurationForVariantShared(
    const std::shared_ptr<HTFWallpaperConfiguration>& configuration, int variant, bool shared)
{
    if (!configuration)
        return nullptr;
    const FNRect frame = wallpaperContainerView_->bounds();
    // The options are read without a null test below, so a configuration passed in here must have
    // them.
    const auto& options = configuration->wallpaperOptions();
    std::shared_ptr<HTFWallpaperView> view;
    switch (configuration->wallpaperType()) {
    case HTFWallpaperTypeStill:
    case HTFWallpaperTypeStillCropped:
        view = HTFWallpaperView::make<HTFStaticWallpaperView>(frame, configuration, variant, shared ? 5u : 1u);
        break;
    case HTFWallpaperTypeProcedural:
        view = HTFWallpaperView::make<HTFProceduralWallpaperView>(frame, configuration, variant);
        break;
    case HTFWallpaperTypeVideo:
        view = HTFWallpaperView::make<HTFFlickerWallpaperView>(frame, configuration, configuration->videoURL().value_or(""),
                                                               options->stillTimeInVideo(), true, variant, true,
                                                               !options->supportsCropping());
        break;
    default:
        return nullptr;
    }
    view->setDelegate(self());
    view->setInternalObserver(self());
    view->setParallaxFactor(options->parallaxFactor());
    view->setParallaxEnabled(std::fabs(options->parallaxFactor()) >= kParallaxEpsilon);
    view->setWallpaperName(options->name());
    // Forced and without an animation factory, so the variant is set at once on the new view.
    view->setVariantWithAnimationFactoryForced(variant, nullptr, true);
    return view;
}

// Takes the field itself by reference and leaves it null, which is how the update methods know
// that a new view has to be made. The view is invalidated while its delegate and observer are
// still attached, and detached from them only after that. A null field is left alone.
void HTWallpaperController::clearView(std::shared_ptr<HTFWallpaperView>& view)
{
    if (!view)
        return;
    view->invalidate();
    view->setDelegate(nullptr);
    view->setInternalObserver(nullptr);
    view->setGeneratesBlurredImages(false);
    view->removeFromSuperview();
    view.reset();
}

// Both variants are checked whatever the locations say; the mask only limits which preview
// snapshots are dropped. The completion is optional and runs before this method returns, after all
// views and settings are in place.
void HTWallpaperController::_updateWallpaperForLocationsWithCompletion(int locations, std::function<void()> completion)
{
    if (variantsShareWallpaperIgnoringVideo())
        sharedUpdate(locations);
    else
        separateUpdate();
    // These calls pass the stored values back to their own setters, because views made just above
    // have not received them yet.
    setHomescreenWallpaperScale(homescreenWallpaperScale_);
    setLockscreenWallpaperScale(lockscreenWallpaperScale_);
    setLockscreenOnlyWallpaperAlpha(lockscreenOnlyWallpaperAlpha_);
    _updateWallpaperParallax();
    _updateWallpaperHidden();
    _updateBlurGeneration();
    applySuspensions();
    if (previewCache_)
        previewCache_->invalidateSnapshotsForLocations(locations);
    if (completion)
        completion();
}

// The configuration of variant 0 stands for both variants here. Both start out as changed, and
// that is withdrawn only where an existing view proves to show this configuration already.
void HTWallpaperController::sharedUpdate(int)
{
    auto manager = wallpaperConfigurationManager();
    auto configuration = manager->wallpaperConfigurationForVariant(0);
    bool lockChanged = true, homeChanged = true;
    if (sharedWallpaperView_) {
        if (sharedWallpaperView_->isDisplayingWallpaperWithConfigurationForVariant(configuration, 0))
            lockChanged = homeChanged = false;
        else
            clearView(sharedWallpaperView_);
    } else {
        // Two views give way to one. Each is compared for its own variant, so that only a variant
        // whose picture differs is reported. If the lock screen shows A, the home screen shows B
        // and both now use A, both views are cleared but only variant 1 gets the change call.
        lockChanged = !(lockscreenWallpaperView_ &&
                        lockscreenWallpaperView_->isDisplayingWallpaperWithConfigurationForVariant(configuration, 0));
        homeChanged = !(homescreenWallpaperView_ &&
                        homescreenWallpaperView_->isDisplayingWallpaperWithConfigurationForVariant(configuration, 1));
        clearView(lockscreenWallpaperView_);
        clearView(homescreenWallpaperView_);
    }
    if (!sharedWallpaperView_) {
        // A negative displayedVariant_ means neither variant is on display, and the view then
        // starts as variant 0.
        sharedWallpaperView_ =
            vendWallpaperViewForConfigurationForVariantShared(configuration, displayedVariant_ < 0 ? 0 : displayedVariant_, true);
        if (sharedWallpaperView_) {
            // Index 0 puts the wallpaper behind the effect views, which share this container.
            wallpaperContainerView_->insertSubviewAtIndex(sharedWallpaperView_, 0);
            sharedWallpaperView_->setSharesContentsAcrossVariants(true);
        }
    }
    if (sharedWallpaperView_)
        sharedWallpaperView_->prepareToAppear();
    if (lockChanged)
        _handleWallpaperChangedForVariant(0);
    if (homeChanged)
        _handleWallpaperChangedForVariant(1);
    _saveWallpaperTallyKeysForLocationsWithConfiguration(HTFWallpaperLocationBoth, configuration);
}

// A variant's view is replaced only if it shows something other than its configuration. If only
// the home screen moves from A to B, the lock screen view stays as it is and just variant 1 is
// reported.
void HTWallpaperController::separateUpdate()
{
    auto manager = wallpaperConfigurationManager();
    auto lockConfiguration = manager->wallpaperConfigurationForVariant(0);
    auto homeConfiguration = manager->wallpaperConfigurationForVariant(1);
    bool lockChanged = false, homeChanged = false;
    if (sharedWallpaperView_) {
        // Both variants get views of their own, so both count as changed, as observers expect
        // when one wallpaper becomes two.
        lockChanged = homeChanged = true;
        clearView(sharedWallpaperView_);
    } else {
        if (lockscreenWallpaperView_ &&
            !lockscreenWallpaperView_->isDisplayingWallpaperWithConfigurationForVariant(lockConfiguration, 0)) {
            clearView(lockscreenWallpaperView_);
            lockChanged = true;
        }
        if (homescreenWallpaperView_ &&
            !homescreenWallpaperView_->isDisplayingWallpaperWithConfigurationForVariant(homeConfiguration, 1)) {
            clearView(homescreenWallpaperView_);
            homeChanged = true;
        }
    }
    if (!lockscreenWallpaperView_) {
        lockscreenWallpaperView_ = vendWallpaperViewForConfigurationForVariantShared(lockConfiguration, 0, false);
        if (lockscreenWallpaperView_)
            wallpaperContainerView_->insertSubviewAtIndex(lockscreenWallpaperView_, 0);
    }
    if (!homescreenWallpaperView_) {
        homescreenWallpaperView_ = vendWallpaperViewForConfigurationForVariantShared(homeConfiguration, 1, false);
        if (homescreenWallpaperView_)
            wallpaperContainerView_->insertSubviewAtIndex(homescreenWallpaperView_, 0);
    }
    // Both views are inserted at index 0, so the one added last lies lowest. With new views that
    // is the home screen, which would be covered by the lock screen even when it is the one on
    // display; sending the other view to the back settles the order.
    auto hidden = displayedVariant_ == 0 ? homescreenWallpaperView_ : lockscreenWallpaperView_;
    if (hidden)
        wallpaperContainerView_->sendSubviewToBack(hidden);
    // A replaced view is prepared before the change is reported, and only if its variant is on
    // display.
    if (lockChanged) {
        if (displayedVariant_ == 0 && lockscreenWallpaperView_)
            lockscreenWallpaperView_->prepareToAppear();
        _handleWallpaperChangedForVariant(0);
    }
    if (homeChanged) {
        if (displayedVariant_ == 1 && homescreenWallpaperView_)
            homescreenWallpaperView_->prepareToAppear();
        _handleWallpaperChangedForVariant(1);
    }
    _saveWallpaperTallyKeysForLocationsWithConfiguration(HTFWallpaperLocationLockScreen, lockConfiguration);
    _saveWallpaperTallyKeysForLocationsWithConfiguration(HTFWallpaperLocationHomeScreen, homeConfiguration);
}

// Needed for views that were kept, since their options are read only when a view is made. A shared
// view follows the configuration of variant 0.
void HTWallpaperController::_updateWallpaperParallax()
{
    auto manager = wallpaperConfigurationManager();
    auto apply = [](const std::shared_ptr<HTFWallpaperView>& view, const std::shared_ptr<HTFWallpaperConfiguration>& c) {
        if (!view || !c)
            return;
        const double factor = c->wallpaperOptions()->parallaxFactor();
        view->setParallaxFactor(factor);
        view->setParallaxEnabled(std::fabs(factor) >= kParallaxEpsilon);
    };
    if (sharedWallpaperView_) {
        apply(sharedWallpaperView_, manager->wallpaperConfigurationForVariant(0));
        return;
    }
    apply(lockscreenWallpaperView_, manager->wallpaperConfigurationForVariant(0));
    apply(homescreenWallpaperView_, manager->wallpaperConfigurationForVariant(1));
}

// The notification is posted from the completion, so the views already match the new configuration
// when others hear of it.
void HTWallpaperController::wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
    const std::shared_ptr<HTFWallpaperConfigurationManager>&, int locations)
{
    _updateWallpaperForLocationsWithCompletion(locations,
                                               [] { _HTFWallpaperPostExternalChangeNotificationBecauseIAmHearth(); });
}

// Checks both variants again but posts no notification.
void HTWallpaperController::wallpaperCacheWasResetExternally()
{
    _updateWallpaperForLocationsWithCompletion(HTFWallpaperLocationBoth, nullptr);
}

// Null if the configuration, its thumbnail data or the decoded bitmap is missing. The empty cap
// insets leave no fixed border, so the whole image may be resized.
std::shared_ptr<PWImage> HTWallpaperController::wallpaperThumbnailImageForVariant(int variant)
{
    auto configuration = wallpaperConfigurationManager()->wallpaperConfigurationForVariant(variant);
    const auto data = configuration ? configuration->wallpaperThumbnailImageData() : std::nullopt;
    auto bitmap = data ? GXImage::imageWithData(*data) : nullptr;
    return bitmap ? PWImage::imageWithBitmap(std::move(bitmap))->resizableImageWithCapInsets({}) : nullptr;
}

// The completion runs later on the main queue, not inside this call. The configuration is looked
// up at that point, so a change made in between is reflected. If the controller is gone or has no
// configuration for the variant, the completion still runs, with no data.
void HTWallpaperController::wallpaperServerFetchThumbnailDataForVariantCompletionHandler(
    int variant, std::function<void(std::optional<FNData>)> completion)
{
    std::weak_ptr<HTWallpaperController> weak = self();
    FNQueue::main()->async([weak, variant, completion = std::move(completion)] {
        std::optional<FNData> data;
        if (auto controller = weak.lock())
            if (auto configuration = controller->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(variant))
                data = configuration->wallpaperThumbnailImageData();
        if (completion)
            completion(std::move(data));
    });
}

// The cast to int and the missing server argument select the overload above; the server itself is
// not used.
void HTWallpaperController::wallpaperServerFetchThumbnailDataForVariantCompletionHandler(
    const std::shared_ptr<HTWallpaperServer>&, std::int32_t variant, std::function<void(std::optional<FNData>)> completion)
{
    wallpaperServerFetchThumbnailDataForVariantCompletionHandler(int(variant), std::move(completion));
}
