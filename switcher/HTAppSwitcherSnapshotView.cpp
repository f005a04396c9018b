/*
 * Shows an application's stored snapshot as its switcher card and keeps it current. A snapshot is
 * first chosen into a context, then decoded at once or on a queue, and finally placed in the
 * container view, with a fade or crossfade if it was loaded asynchronously. The current context
 * drives layout, background and backstop, so it is switched before they are updated. While one
 * crossfade runs, later contexts wait in a single slot. Opening the card may add a second
 * crossfade, to a picture that suits the layout being entered. Views are touched on the main
 * queue; the decode queue gets only shared data.
 */
#include "switcher/HTAppSwitcherSnapshotView.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "applications/HTWebApplication.h"
#include "core/HTCommon.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFOrientation.h"
#include "hearthuiservices/HTUIBackgroundStyle.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIconModel.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSideAppState.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "switcher/HTAppSwitcherController.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTSwitcherSnapshotImageView.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <cmath>

namespace {

// A snapshot file is never larger than this, whatever the screen.
constexpr std::size_t kSnapshotViewMaximumFileBytes = 64u * 1024 * 1024;
constexpr double kSnapshotViewUpdateCrossfadeDuration = 0.35;
constexpr double kSnapshotViewFadeInDuration = 0.1;
constexpr double kSnapshotViewZoomUpCrossfadeDuration = 0.25;
// The wallpaper behind a two-application zoom up.
constexpr int kSnapshotViewTwoAppWallpaperStyle = 12;
constexpr std::uint32_t kSnapshotViewDefaultImageContentTypes = 6;
// Every bit is set, so the mask shuts out no content type.
constexpr std::uint32_t kSnapshotViewEveryContentType = static_cast<std::uint32_t>(-1);
// In 32 bits this is 0xFFFFFFFB: every bit is set but the one worth 4.
constexpr std::uint32_t kSnapshotViewStatusBarStates = static_cast<std::uint32_t>(-5);

bool snapshotViewIsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

FNRect snapshotViewMainScreenBounds()
{
    // Without a main screen the bounds are empty and the scale below is 1, which keeps the
    // divisions by scale valid.
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds() : FNRect{};
}

double snapshotViewMainScreenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// The rectangle, given in portrait within a screen of the size, as it lies in the orientation.
FNRect snapshotViewConvertFromPortrait(const FNRect& rect, FNSize size, int orientation)
{
    // Take a screen of 100 by 200 and a rectangle at (10, 20) of 30 by 40. Orientation 2 gives
    // (60, 140) with the same size. Orientation 3 gives (20, 60) and orientation 4 gives (140,
    // 10), both 40 by 30, on a screen that now counts as 200 by 100. Other values leave the
    // rectangle alone.
    switch (orientation) {
    case 2:
        return FNRect::make(size.width - rect.maxX(), size.height - rect.maxY(), rect.width(), rect.height());
    case 3:
        return FNRect::make(rect.minY(), size.width - rect.maxX(), rect.height(), rect.width());
    case 4:
        return FNRect::make(size.height - rect.maxY(), rect.minX(), rect.height(), rect.width());
    default:
        return rect;
    }
}

} // namespace

std::shared_ptr<HTApplication> HTAppSwitcherSnapshotView::_applicationForDisplayItem(const HTDisplayItem& item)
{
    if (item.type() == HTDisplayItemTypeApp)
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item.displayIdentifier());
    // A web application is reached through its bookmark icon, so the result is null while the icon
    // model isn't there or has no such bookmark. The card then works without an application and
    // finds no snapshot.
    if (item.type() == HTDisplayItemTypeWebApp) {
        auto controller = HTIconController::sharedInstance();
        auto bookmark = controller && controller->model() ? controller->model()->bookmarkIconForWebClipIdentifier(item.displayIdentifier())
                                                          : nullptr;
        return bookmark ? bookmark->matchedWebApplication() : nullptr;
    }
    return nullptr;
}

// Sets up members only. Weak references to the view need a finished shared pointer, so the
// container, the first load and the observers are left to the factory method below.
HTAppSwitcherSnapshotView::HTAppSwitcherSnapshotView(std::shared_ptr<HTDisplayItem> item, std::shared_ptr<HTApplication> application,
                                                     bool preferDownscaled, std::shared_ptr<FNQueue> queue)
    : HTSwitcherWallpaperPageContentView(snapshotViewMainScreenBounds()),
      displayItem_(std::move(item)),
      application_(std::move(application)),
      settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()),
      preferDownscaledSnapshot_(preferDownscaled),
      snapshotQueue_(std::move(queue))
{
}

HTAppSwitcherSnapshotView::~HTAppSwitcherSnapshotView()
{
    // A decode on the queue holds this flag itself, not the view, so it can still read it after
    // the view is gone and stop early.
    invalidatedFlag_->store(true);
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<HTAppSwitcherSnapshotView>
HTAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItemOrientationPreferringDownscaledSnapshotLoadAsyncWithQueue(
    const std::shared_ptr<HTDisplayItem>& item, int orientation, bool preferDownscaled, bool loadAsync, std::shared_ptr<FNQueue> queue)
{
    FN_PARAMETER_ASSERT(item);
    auto view = std::make_shared<HTAppSwitcherSnapshotView>(item, _applicationForDisplayItem(*item), preferDownscaled,
                                                            std::move(queue));
    // The container has to exist before the orientation is set, because a synchronous load adds
    // its image view to it straight away.
    view->containerView_ = std::make_shared<PWView>(snapshotViewMainScreenBounds());
    view->containerView_->setBackgroundColor(PWColor::clearColor());
    view->addSubview(view->containerView_);
    // This also starts the first load, at once for 1 or in the background for 2, provided the
    // orientation differs from the one the view starts with.
    view->setOrientationOrientationBehaviorPreferringDownscaledSnapshot(orientation, loadAsync ? 2 : 1, preferDownscaled);
    // An asynchronous load may not have shown anything yet. This call gives the card its white
    // backstop until a picture arrives.
    view->_updateTranslucency();
    view->_observe();
    return view;
}

void HTAppSwitcherSnapshotView::_observe()
{
    // The handlers hold the view weakly, so being registered doesn't keep a closed card alive.
    std::weak_ptr<HTAppSwitcherSnapshotView> weakSelf = std::static_pointer_cast<HTAppSwitcherSnapshotView>(shared_from_this());
    // The classic switcher tells its pages by notice; the presentation names no item.
    auto center = FNNotificationCenter::defaultCenter();
    center->addObserverForName(weakSelf, HTAppSwitcherAnimatePresentationNotification, nullptr, nullptr,
                               [weakSelf](const std::shared_ptr<FNNotification>&) {
                                   if (auto self = weakSelf.lock())
                                       self->viewPresentingWithInteractionAndInitialProgressForTransitionRequest(nullptr, false, 0, nullptr);
                               });
    center->addObserverForName(weakSelf, HTAppSwitcherAnimateDismissalNotification, nullptr, nullptr,
                               [weakSelf](const std::shared_ptr<FNNotification>& notification) {
                                   auto self = weakSelf.lock();
                                   if (!self)
                                       return;
                                   auto item = notification->userInfo()[HTAppSwitcherDismissalDisplayItemUserInfoKey]
                                                   .asObjectOf<HTDisplayItem>();
                                   // A dismissal starts from progress 1, so the drawn status bar
                                   // is prepared with alpha 1 - 1 = 0.
                                   self->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, false, 1.0, nullptr);
                               });
    // Without an application, or with snapshots simplified away, there is no picture to refresh,
    // so the change notice isn't observed.
    if (!application_ || (settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifySnapshots)))
        return;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weakSelf, HTApplicationSnapshotChangedNotification, application_, nullptr,
        [weakSelf](const std::shared_ptr<FNNotification>& notification) {
            if (auto self = weakSelf.lock())
                self->_snapshotChanged(notification->userInfo());
        });
}

std::string HTAppSwitcherSnapshotView::description() const
{
    return FNFormat("<%s: %p; %@; Orientation = %d; Container Orientation = %d>", className(), static_cast<const void*>(this),
                    application_ ? application_->bundleIdentifier() : std::string("(none)"), orientation(), containerOrientation());
}

FNSize HTAppSwitcherSnapshotView::sizeThatFits(FNSize) const
{
    const FNSize size = snapshotViewMainScreenBounds().size;
    return orientation() == 1 || orientation() == 2 ? size : FNSize{size.height, size.width};
}

// Orientation

void HTAppSwitcherSnapshotView::setOrientationOrientationBehaviorPreferringDownscaledSnapshot(int orientation, int behavior,
                                                                                            bool preferDownscaled)
{
    // The orientation is read back from the base class and compared, so a load starts only when
    // the stored value has changed. A repeated orientation costs a layout pass, and so does a
    // change with a behavior other than 1 or 2, which keeps the current picture.
    const int before = this->orientation();
    HTSwitcherWallpaperPageContentView::setOrientation(orientation);
    if (this->orientation() == before) {
        setNeedsLayout();
        return;
    }
    if (behavior == 1)
        _loadSnapshotSyncPreferringDownscaled(preferDownscaled);
    else if (behavior == 2)
        _loadSnapshotAsyncPreferringDownscaled(preferDownscaled);
    else
        setNeedsLayout();
}

void HTAppSwitcherSnapshotView::setShouldTransitionToDefaultPng(bool flag)
{
    if (flag == shouldTransitionToDefaultPng_)
        return;
    shouldTransitionToDefaultPng_ = flag;
    // The flag narrows the content types a snapshot may have, so the choice has to be made again,
    // not just redrawn.
    _loadSnapshotAsyncPreferringDownscaled(preferDownscaledSnapshot_);
}

int HTAppSwitcherSnapshotView::containerOrientation() const
{
    // 0 stands for no snapshot; the layout code checks for it before it compares orientations.
    return snapshotContext_ && snapshotContext_->snapshot ? snapshotContext_->snapshot->interfaceOrientation() : 0;
}

int HTAppSwitcherSnapshotView::transformOrientation() const
{
    // The picture is normally turned by its own orientation. When the card is exactly opposite,
    // the card's orientation is used, which makes the angle in layoutSubviews zero and avoids a
    // picture standing on its head. A card in 2 with a snapshot in 1 gives 2, so no turn; a card
    // in 1 with a snapshot in 3 gives 3, a quarter turn.
    const int container = containerOrientation();
    return orientation() != 0 && orientation() == static_cast<int>(HTFOppositeInterfaceOrientation(container)) ? orientation()
                                                                                                               : container;
}

// Choosing and loading

bool HTAppSwitcherSnapshotView::_needsDifferentSnapshotForMosaicForLayoutState(const std::shared_ptr<HTLayoutState>& layoutState)
{
    // A null layout state, or one of another kind, gives false. The ordinary loads pass null and
    // so get the frame of an application that has the screen to itself.
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layoutState);
    return main && main->layoutContainsRole(HTLayoutRoleSide) && main->sideAppState() &&
           main->sideAppPresentationStyle() == HTSideAppPresentationStylePinned;
}

std::shared_ptr<_HTAppSwitcherSnapshotContext>
HTAppSwitcherSnapshotView::_contextForAvailableSnapshotWithLayoutStatePreferringDownscaledDefaultImageOnly(
    const std::shared_ptr<HTLayoutState>& layoutState, bool preferDownscaled, bool defaultImageOnly)
{
    // The context is never null, but its snapshot is when there is no application or nothing
    // suitable is stored; callers have to check that.
    auto context = std::make_shared<_HTAppSwitcherSnapshotContext>();
    if (!application_)
        return context;
    auto lock = HTOrientationLockManager::sharedInstance();
    // A user's orientation lock comes before the card's orientation. If the application's main
    // scene can't take the result, the application names the orientation it would launch in, so
    // the search doesn't ask for one it doesn't support.
    int orientation = lock && lock->isUserLocked() ? lock->userLockOrientation() : this->orientation();
    if (!application_->_mainSceneSupportsInterfaceOrientation(orientation))
        orientation = application_->activationInterfaceOrientationForOrientation(orientation);
    // The size of this frame takes part in the search, and its origin later shifts the picture in
    // the container. Both must therefore come from the same layout.
    context->snapshotReferenceFrame = {{0, 0}, application_->defaultLaunchingSizeForScreen(PWScreen::mainScreen())};
    // Beside a pinned side application the primary one's frame of that layout.
    if (_needsDifferentSnapshotForMosaicForLayoutState(layoutState)) {
        auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
        auto layout = manager ? manager->layoutController() : nullptr;
        auto primary = layoutState->elementWithRole(HTLayoutRolePrimary);
        // Replaces the whole frame, so the search looks for a picture of the narrower size and the
        // layout puts it where the primary application will be.
        if (layout && primary)
            context->snapshotReferenceFrame = layout->referenceFrameForIdentifierInLayoutState(primary->identifier(), layoutState);
    }
    // No variant is named when the full picture is wanted, which is how the zoom up gets past the
    // downscaled one.
    context->snapshot = application_->bestSnapshotWithImageNameSceneIDVariantIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        std::string(kSuspendSnapshotImageName), application_->mainSceneID(),
        preferDownscaled ? std::optional<std::string>(kDownscaledVariant) : std::nullopt, snapshotViewMainScreenScale(),
        context->snapshotReferenceFrame.size, defaultImageOnly ? kSnapshotViewDefaultImageContentTypes : kSnapshotViewEveryContentType,
        kSnapshotViewStatusBarStates, orientation);
    return context;
}

std::shared_ptr<PWImage> HTAppSwitcherSnapshotView::_imageForSnapshot(const std::shared_ptr<FKApplicationSnapshot>& snapshot) const
{
    auto bitmap = snapshot ? snapshot->imageForInterfaceOrientation(0) : nullptr;
    // The snapshot's own scale goes with the bitmap, since a stored picture need not have the
    // scale of the screen.
    return bitmap ? PWBitmapImage::imageWithBitmap(bitmap, snapshot->imageScale()) : nullptr;
}

void HTAppSwitcherSnapshotView::_loadSnapshotSyncPreferringDownscaled(bool preferDownscaled)
{
    // Decodes on the calling thread and swaps the picture without a fade. The current context is
    // replaced only once an image exists, so a failed load leaves the card showing what it had.
    auto context = _contextForAvailableSnapshotWithLayoutStatePreferringDownscaledDefaultImageOnly(nullptr, preferDownscaled, shouldTransitionToDefaultPng_);
    std::shared_ptr<PWImage> image;
    if (!(settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifySnapshots))) {
        image = _imageForSnapshot(context->snapshot);
        // The image taken above is what the card uses from here, so the snapshot's cached picture
        // can go at once. Keeping one for each card would cost a lot of memory.
        if (context->snapshot)
            context->snapshot->purgeCachedImageAfterInterval(0);
    }
    if (image) {
        // The old image view has to leave before its context is replaced, because the context is
        // the way to reach it.
        if (snapshotContext_ && snapshotContext_->snapshotImageView)
            snapshotContext_->snapshotImageView->removeFromSuperview();
        snapshotContext_ = context;
        context->snapshotImageView = HTSwitcherSnapshotImageView::withImage(image);
        containerView_->addSubview(context->snapshotImageView);
        _configureImageView(context->snapshotImageView);
        setNeedsLayout();
        // A variant is the downscaled picture. The mark makes the dismissal load a full one before
        // the card grows to fill the screen.
        needsZoomUpImage_ = context->snapshot->isVariant();
    } else {
        FNLogDebug("[defaultImage; snapshotView sync] no snapshot info for [%@]", displayItem_);
    }
    _updateTranslucency();
}

void HTAppSwitcherSnapshotView::_loadSnapshotAsyncPreferringDownscaled(bool preferDownscaled)
{
    auto context = _contextForAvailableSnapshotWithLayoutStatePreferringDownscaledDefaultImageOnly(nullptr, preferDownscaled, shouldTransitionToDefaultPng_);
    auto snapshot = context->snapshot;
    // With nothing to show, the current picture and background stay untouched.
    if (!snapshot) {
        FNLogDebug("[defaultImage; snapshotView async] no snapshot (or default image) for [%@]", displayItem_);
        return;
    }
    // A picture already in memory needs no trip to the queue and is shown in this same call.
    if (snapshot->hasCachedImage()) {
        _crossfadeToNewSnapshotImageWithSnapshotContext(_imageForSnapshot(snapshot), context);
        FNLogDebug("[defaultImage; snapshotView] grabbed cached snapshot for %@", snapshot->path());
        return;
    }
    // A view made without a queue can still show cached pictures here, but it doesn't decode from
    // the file.
    if (!snapshotQueue_)
        return;
    // Settings are read here, before the work is queued, so the decode thread doesn't touch them.
    const bool simplified = settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifySnapshots);
    std::weak_ptr<HTAppSwitcherSnapshotView> weakSelf = std::static_pointer_cast<HTAppSwitcherSnapshotView>(shared_from_this());
    // The decode reads only what it is given here and the shared flag.
    snapshotQueue_->async([weakSelf, invalidated = invalidatedFlag_, context, item = displayItem_, simplified] {
        // The flag is tested before reading, after decoding and once more on the main queue,
        // because the view can be invalidated during either wait. Each test saves the work that
        // would follow.
        if (invalidated->load() || simplified)
            return;
        const bool downscaled = context->snapshot->isVariant();
        std::string error;
        auto data = FNDataWithContentsOfFile(context->snapshot->path(), &error, kSnapshotViewMaximumFileBytes);
        if (!data) {
            FNLog("[defaultImage; snapshotView async] Couldn't create data provider for async image loading [%@] [%@]", item,
                  context->snapshot);
            return;
        }
        auto bitmap = _decodedSnapshotBitmapFromData(*data, &error);
        if (!bitmap) {
            FNLog("[defaultImage; snapshotView async] Couldn't generate image from PNG provider for [%@] [%@]", item,
                  context->snapshot);
            return;
        }
        if (invalidated->load())
            return;
        // The weak reference is locked only here, on the main queue. If the decode thread locked
        // it, that thread could end up holding the last reference and destroy the view away from
        // the main queue.
        FNQueue::main()->async([weakSelf, invalidated, context, bitmap, downscaled] {
            auto self = weakSelf.lock();
            if (!self || invalidated->load())
                return;
            self->_snapshotImageLoadedForSnapshotContextDownscaled(bitmap, context, downscaled);
        });
    });
}

std::shared_ptr<TZBitmap> HTAppSwitcherSnapshotView::_decodedSnapshotBitmapFromData(const FNData& data, std::string* error)
{
    // The header is checked before the full decode, so data of another kind is turned away early
    // with a message for the caller.
    if (!GXImage::headerOfData(data)) {
        if (error)
            *error = "not a PNG or JPEG picture";
        return nullptr;
    }
    auto image = GXImage::imageWithData(data, 1, error);
    // Decoded into pixels of its own here, so the main thread only shows them.
    return image ? TZBitmap::createWithImage(*image) : nullptr;
}

void HTAppSwitcherSnapshotView::_snapshotImageLoadedForSnapshotContextDownscaled(const std::shared_ptr<TZBitmap>& bitmap,
                                                                                const std::shared_ptr<_HTAppSwitcherSnapshotContext>& context,
                                                                                bool downscaled)
{
    std::shared_ptr<PWImage> image =
        bitmap ? PWBitmapImage::imageWithBitmap(bitmap, context->snapshot ? context->snapshot->imageScale() : 1) : nullptr;
    const std::string path = context->snapshot ? context->snapshot->path() : std::string();
    if (image)
        FNLogDebug("[defaultImage; snapshotView async] generated snapshot image from file at %@", path);
    else
        FNLogDebug("[defaultImage; snapshotView async] couldn't generate rotated image for file at %@", path);
    _crossfadeToNewSnapshotImageWithSnapshotContext(image, context);
    needsZoomUpImage_ = downscaled;
}

void HTAppSwitcherSnapshotView::_configureImageView(const std::shared_ptr<HTSwitcherSnapshotImageView>& imageView)
{
    const bool classic = _isClassic();
    // The picture of a classic application that isn't full screen doesn't fill the card, so it
    // doesn't take the card's corner radius. Others do, because their corners are the card's
    // corners.
    if (!classic || (application_ && application_->classicAppFullScreen()))
        imageView->setCornerRadius(cornerRadius_);
    // Classic pictures may stretch differently in width and height, as each side of their frame is
    // rounded to whole pixels on its own.
    imageView->setUsesNonuniformScaling(classic);
}

void HTAppSwitcherSnapshotView::_crossfadeToNewSnapshotImageWithSnapshotContext(const std::shared_ptr<PWImage>& image,
                                                                               const std::shared_ptr<_HTAppSwitcherSnapshotContext>& context)
{
    // A context that waited in the slot already has its image view from its first pass and keeps
    // it when it comes back here.
    if (!context->snapshotImageView)
        context->snapshotImageView = HTSwitcherSnapshotImageView::withImage(image);
    _configureImageView(context->snapshotImageView);
    // One crossfade runs at a time. If C and then D arrive while A fades to B, D replaces C in the
    // slot, and C is never shown.
    if (updateCrossfadeView_) {
        deferredUpdateSnapshotContext_ = context; // only the newest waits
        return;
    }
    // Crossfading a context to itself would put the one image view on both sides, and a view has a
    // single parent.
    if (context == snapshotContext_)
        return;
    std::weak_ptr<HTAppSwitcherSnapshotView> weakSelf = std::static_pointer_cast<HTAppSwitcherSnapshotView>(shared_from_this());
    const bool translucent = application_ && application_->isTranslucent();
    if (snapshotContext_ && snapshotContext_->snapshotImageView) {
        // Each picture moves into a plain wrapper, one for each end of the crossfade. The old
        // image view leaves the container this way and goes when the crossfade view is dropped.
        auto from = std::make_shared<PWView>();
        from->addSubview(snapshotContext_->snapshotImageView);
        auto to = std::make_shared<PWView>();
        to->addSubview(context->snapshotImageView);
        updateCrossfadeView_ = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(from, to, translucent);
        containerView_->addSubview(updateCrossfadeView_);
        // A card that isn't visible uses a duration of 0, so the same completion does the tidying
        // up without a visible animation.
        updateCrossfadeView_->setAnimationFactory(
            GWUIAnimationFactory::factoryWithDuration(isVisible_ ? kSnapshotViewUpdateCrossfadeDuration : 0));
        // Layout takes the frame from the current context, so the switch comes first. Laying out
        // right away gives the new picture its final frame before the crossfade starts; the old
        // one is no longer in a context and keeps the frame it had.
        snapshotContext_ = context;
        setNeedsLayout();
        layoutIfNeeded();
        auto newView = context->snapshotImageView;
        updateCrossfadeView_->crossfadeWithCompletion([weakSelf, newView] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Adding the new image view to the container lifts it out of the crossfade view, which
            // can then be removed without taking the picture along.
            self->containerView_->addSubview(newView);
            if (self->updateCrossfadeView_)
                self->updateCrossfadeView_->removeFromSuperview();
            // Clearing this lets the next picture crossfade; until then, new contexts go to the
            // waiting slot.
            self->updateCrossfadeView_ = nullptr;
            self->_updateTranslucency();
            self->setNeedsLayout();
            if (!self->deferredUpdateSnapshotContext_)
                return;
            // The waiting context starts in a later turn of the main queue, so this completion
            // ends before another crossfade is built. The slot is tested again there because it
            // may have changed in between.
            FNQueue::main()->async([weakSelf] {
                auto again = weakSelf.lock();
                if (!again || !again->deferredUpdateSnapshotContext_)
                    return;
                auto deferred = std::move(again->deferredUpdateSnapshotContext_);
                again->deferredUpdateSnapshotContext_ = nullptr;
                again->_crossfadeToNewSnapshotImageWithSnapshotContext(deferred->snapshotImageView->image(), deferred);
            });
        });
        return;
    }
    // The first picture has nothing to cross from, so it fades in from alpha 0 over the backstop.
    // Its context is set before layout for the same reason as above.
    snapshotContext_ = context;
    auto imageView = context->snapshotImageView;
    imageView->setAlpha(0);
    containerView_->addSubview(imageView);
    setNeedsLayout();
    layoutIfNeeded();
    PWView::animateWithDurationAnimationsCompletion(
        isVisible_ ? kSnapshotViewFadeInDuration : 0, [imageView] { imageView->setAlpha(1); },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock())
                self->_updateTranslucency();
        });
    // The background is updated at once, so it fits the new snapshot while it fades in, and again
    // when the fade ends.
    _updateTranslucency();
}

void HTAppSwitcherSnapshotView::_snapshotChanged(const FNValue& userInfo)
{
    const FNValue& sequence = userInfo[HTApplicationSnapshotChangedSequenceUserInfoKey];
    const std::optional<std::int64_t> number = sequence.asInteger();
    // A notice with the sequence number handled last is a repeat and loads nothing. A notice
    // without a number can't be recognised as a repeat, so it reloads.
    if (number && *number == appSnapshotUpdatedSequenceID_)
        return;
    _loadSnapshotAsyncPreferringDownscaled(preferDownscaledSnapshot_);
    appSnapshotUpdatedSequenceID_ = number.value_or(0);
}

void HTAppSwitcherSnapshotView::invalidate()
{
    // Decodes waiting on the queue share this flag and give up when they see it. The picture on
    // show and the observers stay until the view is destroyed.
    invalidatedFlag_->store(true);
}

// Layout

bool HTAppSwitcherSnapshotView::_isClassic() const
{
    return application_ && application_->isClassic();
}

FNRect HTAppSwitcherSnapshotView::_snapshotImageFrameForContext(const std::shared_ptr<_HTAppSwitcherSnapshotContext>& context) const
{
    // Without a snapshot there is no content frame to go by, so the picture fills the container.
    if (!context || !context->snapshot)
        return containerView_->bounds();
    // The content frame is relative to the reference frame. Both are taken as portrait until the
    // last step, which turns the sum.
    FNRect frame = context->snapshot->contentFrame();
    FNRect reference = context->snapshotReferenceFrame;
    if (_isClassic()) {
        double factor = 1.0;
        // A classic application runs in a smaller frame of its own, asked for in orientation 1
        // because everything here is still portrait. The factor brings the content frame to the
        // scale of that frame.
        reference = application_->snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(snapshotViewMainScreenBounds(), 1, &factor);
        if (factor != 1.0)
            frame = FNRect::make(frame.origin.x * factor, frame.origin.y * factor, frame.size.width * factor, frame.size.height * factor);
        // Rounds to whole pixels to keep the edges sharp: at scale 2, a position of 10.3 becomes
        // 20.6, then 21, then 10.5.
        const double scale = snapshotViewMainScreenScale();
        frame = FNRect::make(std::round(frame.origin.x * scale) / scale, std::round(frame.origin.y * scale) / scale,
                             std::round(frame.size.width * scale) / scale, std::round(frame.size.height * scale) / scale);
    }
    // A content frame at y 0 in a reference frame that starts at y 64 lands at y 64. Adding this
    // after the turn would shift the picture along the wrong axis.
    frame.origin.x += reference.origin.x;
    frame.origin.y += reference.origin.y;
    const int orientation = transformOrientation();
    // Neither 0, for no snapshot orientation, nor 1 needs a turn.
    if (orientation != 1 && orientation != 0)
        frame = snapshotViewConvertFromPortrait(frame, snapshotViewMainScreenBounds().size, orientation);
    return frame;
}

void HTAppSwitcherSnapshotView::_layoutContainer()
{
    const FNRect screen = snapshotViewMainScreenBounds();
    // The container has the shape of the snapshot, not of the card: on a 100 by 200 screen, a
    // snapshot in orientation 3 gets 200 by 100. The rotation in layoutSubviews then fits it to
    // the card.
    const FNSize size = snapshotViewIsLandscape(containerOrientation()) ? FNSize{screen.height(), screen.width()} : screen.size;
    containerView_->setFrame({{0, 0}, size});
    // Picture frames are worked out in the container's coordinates, so the crossfade views have to
    // cover the container exactly for those frames to hold inside them.
    if (updateCrossfadeView_)
        updateCrossfadeView_->setFrame(containerView_->bounds());
    if (zoomUpCrossfadeView_)
        zoomUpCrossfadeView_->setFrame(containerView_->bounds());
    // Either context may be null, or may have a snapshot but no image view yet.
    for (const auto& context : {snapshotContext_, zoomUpSnapshotContext_})
        if (context && context->snapshotImageView)
            context->snapshotImageView->setFrame(_snapshotImageFrameForContext(context));
    _layoutFakeStatusBar();
    if (solidColorBackstopView_) {
        // The backstop is one pixel smaller on each side, so its colour doesn't show around the
        // edge of the picture. At scale 2 that is 0.5 points a side, and a width of 100 becomes
        // 99.
        const double pixel = 1 / snapshotViewMainScreenScale();
        const FNRect box = bounds();
        solidColorBackstopView_->setFrame(
            FNRect::make(box.minX() + pixel, box.minY() + pixel, box.width() - 2 * pixel, box.height() - 2 * pixel));
    }
}

void HTAppSwitcherSnapshotView::layoutSubviews()
{
    HTSwitcherWallpaperPageContentView::layoutSubviews();
    // The rotation from the last pass comes off first, so the frame set below applies to the
    // unturned container. The new rotation goes on last.
    containerView_->setTransform(FNAffineTransform::identity());
    _layoutContainer();
    FNSize size = containerView_->bounds().size;
    // When exactly one of card and snapshot is sideways, the quarter turn swaps the sides the card
    // sees: a container of 200 by 100 takes up 100 by 200. The size is used below to line up the
    // edges. An orientation of 0 on either side is left out of the comparison.
    if (snapshotViewIsLandscape(orientation()) != snapshotViewIsLandscape(containerOrientation()) && containerOrientation() != 0 &&
        orientation() != 0)
        size = {size.height, size.width};
    const FNRect box = bounds();
    FNPoint center{box.midX(), box.midY()};
    // Moves the centre until the chosen edges meet. In a card 300 high with content 200 high the
    // shift is 50: the bottom mode puts the centre at 200, so the content ends at 300, and the top
    // mode puts it at 100, so it starts at 0.
    if (contentMode_ == kContentModeBottom)
        center.y += (box.height() - size.height) / 2;
    else if (contentMode_ == kContentModeTop)
        center.y -= (box.height() - size.height) / 2;
    containerView_->setCenter(center);
    const int transform = transformOrientation();
    // The card itself is already turned, so only the difference between the two angles is applied;
    // it is zero when the orientations match.
    containerView_->setTransform(FNAffineTransform::rotation(HTRotationAngleForInterfaceOrientation(transform) - HTRotationAngleForInterfaceOrientation(orientation())));
    // The wallpaper follows the picture, not the card, so the two line up behind translucent
    // content.
    setDesiredWallpaperOrientation(transform);
}

// Translucency

void HTAppSwitcherSnapshotView::_updateTranslucency()
{
    std::shared_ptr<PWColor> backstop;
    const auto snapshot = snapshotContext_ ? snapshotContext_->snapshot : nullptr;
    // White stands in while there is no snapshot, and black fills the space around a classic
    // application. Any other snapshot gets no backstop, which would hide the wallpaper behind
    // translucent content.
    if (!snapshot)
        backstop = PWColor::colorWithWhiteAlpha(1, 1);
    else if (_isClassic())
        backstop = PWColor::blackColor();
    if (backstop) {
        if (!solidColorBackstopView_) {
            solidColorBackstopView_ = std::make_shared<PWView>();
            // Index 0 keeps the backstop behind the container, which was added when the card was
            // made.
            insertSubviewAtIndex(solidColorBackstopView_, 0);
            solidColorBackstopView_->layer()->setCornerRadius(cornerRadius_);
            solidColorBackstopView_->setClipsToBounds(true);
            // A new backstop has no frame yet; the next layout pass gives it one.
            setNeedsLayout();
        }
        solidColorBackstopView_->setBackgroundColor(backstop);
    } else if (solidColorBackstopView_) {
        solidColorBackstopView_->removeFromSuperview();
        solidColorBackstopView_ = nullptr;
    }
    // Style 1 is used without a snapshot or when the snapshot names no background. The style for
    // two applications overrides both, because the snapshot's own style describes the application
    // alone.
    int style = snapshot && snapshot->backgroundStyle() != 0 ? HTBackgroundStyleForStyleIndex(snapshot->backgroundStyle()) : 1;
    if (needsTwoAppZoomUpBackground_)
        style = kSnapshotViewTwoAppWallpaperStyle;
    setWallpaperStyle(style);
}

void HTAppSwitcherSnapshotView::setCornerRadius(double radius)
{
    HTSwitcherWallpaperPageContentView::setCornerRadius(radius);
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    // Both contexts are updated, so the two pictures of a zoom up crossfade keep the same corners.
    for (const auto& context : {snapshotContext_, zoomUpSnapshotContext_})
        if (context && context->snapshotImageView)
            _configureImageView(context->snapshotImageView);
    if (solidColorBackstopView_)
        solidColorBackstopView_->layer()->setCornerRadius(radius);
}

// The drawn status bar

void HTAppSwitcherSnapshotView::_createStatusBarIfNeeded()
{
    // An existing bar is kept, so repeated presentations and dismissals can call this freely.
    if (fakeStatusBar_ || !application_ || (settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyStatusBars)))
        return;
    if (application_->statusBarHiddenForOrientation(orientation()))
        return;
    auto request = application_->effectiveStatusBarStyleRequest();
    // A double height bar isn't drawn, and neither is one without a known style.
    if (!request || PWStatusBar::isDoubleHeightStyle(request->style()))
        return;
    fakeStatusBar_ = std::make_shared<HTFakeStatusBarView>(FNRect{});
    fakeStatusBar_->setStyleRequest(request);
    containerView_->addSubview(fakeStatusBar_);
    setNeedsLayout();
}

void HTAppSwitcherSnapshotView::_layoutFakeStatusBar()
{
    if (!fakeStatusBar_)
        return;
    const auto& request = fakeStatusBar_->styleRequest();
    const double height = PWStatusBar::heightForStyleOrientation(request ? request->style() : 0, orientation());
    // A frame with a width came from a transition and describes the primary application's part of
    // the screen, so beside a pinned side application the bar spans just that part. Otherwise it
    // spans the container.
    FNRect frame = statusBarLayoutFrame_.size.width > 0 ? statusBarLayoutFrame_ : containerView_->bounds();
    // An application on the legacy bar draws under it, so the bar sits above its content.
    if (application_ && application_->usesLegacyStatusBar())
        frame.origin.y -= height;
    // With a bar 20 high over a frame at y 0, the bar of a legacy application lies from -20 to 0,
    // and that of others from 0 to 20.
    fakeStatusBar_->setFrame(FNRect::make(frame.origin.x, frame.origin.y, frame.size.width, height));
    // Pictures and crossfade views are added to the container after the bar and would cover it, so
    // each layout brings it forward again.
    containerView_->bringSubviewToFront(fakeStatusBar_);
}

void HTAppSwitcherSnapshotView::_prepareStatusBarIfNeededForTransitionRequestInitialProgress(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request, double progress)
{
    const auto& context = request ? request->applicationContext() : nullptr;
    auto entity = context ? std::dynamic_pointer_cast<HTWorkspaceApplication>(context->entityForLayoutRole(HTLayoutRolePrimary)) : nullptr;
    // The frame is taken only when this card's application is the primary one of the transition;
    // otherwise the last known frame stays in use.
    if (entity && application_ && entity->application() == application_) {
        auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
        if (auto layout = manager ? manager->layoutController() : nullptr)
            statusBarLayoutFrame_ = layout->referenceFrameForEntityInLayoutState(entity, context->layoutState());
    }
    // The bar must be in place before the transition moves it, so its frame and alpha are set
    // without animation. A progress of 0.25 gives an alpha of 0.75.
    PWView::performWithoutAnimation([&] {
        _createStatusBarIfNeeded();
        _layoutFakeStatusBar();
        if (fakeStatusBar_)
            fakeStatusBar_->setAlpha(1 - progress);
    });
}

// Presentation and dismissal

std::shared_ptr<PWView> HTAppSwitcherSnapshotView::_drawnStatusBar() const
{
    return fakeStatusBar_;
}

void HTAppSwitcherSnapshotView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    _prepareStatusBarIfNeededForTransitionRequestInitialProgress(request, progress);
    // Only the card being opened gets the background for two applications and the zoom up picture.
    // A null item matches no card.
    if (item && displayItem_ && item->isEqual(displayItem_.get())) {
        const auto& context = request ? request->applicationContext() : nullptr;
        if (context && _needsDifferentSnapshotForMosaicForLayoutState(context->layoutState())) {
            needsTwoAppZoomUpBackground_ = true;
            // The wallpaper changes style at once, so the transition starts with the right
            // background instead of animating towards it.
            PWView::performWithoutAnimation([this] { _updateTranslucency(); });
        }
        _crossfadeToZoomUpViewIfNecessaryForTransitionRequest(request);
    }
    // The base class goes last, when the wallpaper style and the pictures for this transition are
    // already in place.
    HTSwitcherWallpaperPageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, interactive,
                                                                                                          progress, request);
}

void HTAppSwitcherSnapshotView::_loadZoomUpSnapshotSyncForTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    const auto& transition = request ? request->applicationContext() : nullptr;
    // Passes the layout state being entered, so a picture for the narrower place beside a pinned
    // application can be chosen, and asks for no downscaled variant. The load is synchronous
    // because the crossfade starts in this same call.
    auto context = _contextForAvailableSnapshotWithLayoutStatePreferringDownscaledDefaultImageOnly(
        transition ? transition->layoutState() : nullptr, false, shouldTransitionToDefaultPng_);
    std::shared_ptr<PWImage> image;
    if (!(settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifySnapshots))) {
        image = _imageForSnapshot(context->snapshot);
        if (context->snapshot)
            context->snapshot->purgeCachedImageAfterInterval(0);
    }
    // An earlier zoom up context is left alone when no picture is found.
    if (!image) {
        FNLogDebug("[defaultImage; snapshotZoomUpView sync] no snapshot info for [%@]", displayItem_);
        return;
    }
    if (zoomUpSnapshotContext_ && zoomUpSnapshotContext_->snapshotImageView)
        zoomUpSnapshotContext_->snapshotImageView->removeFromSuperview();
    // Kept apart from the current context, so the ordinary picture remains the one that decides
    // the background and orientation.
    zoomUpSnapshotContext_ = context;
    context->snapshotImageView = HTSwitcherSnapshotImageView::withImage(image);
    _configureImageView(context->snapshotImageView);
}

void HTAppSwitcherSnapshotView::_crossfadeToZoomUpViewIfNecessaryForTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    const auto& context = request ? request->applicationContext() : nullptr;
    // A full picture already on show is good enough, unless the layout being entered has another
    // shape. A null request then relies on the downscaled mark alone.
    if (!needsZoomUpImage_ && !(context && _needsDifferentSnapshotForMosaicForLayoutState(context->layoutState())))
        return;
    // Building and placing the views is kept out of any animation already running, so they don't
    // fly in from an empty frame; the crossfade itself is the visible change.
    PWView::performWithoutAnimation([&] {
        _loadZoomUpSnapshotSyncForTransitionRequest(request);
        if (!zoomUpSnapshotContext_ || !zoomUpSnapshotContext_->snapshotImageView)
            return;
        auto from = std::make_shared<PWView>();
        // Without a current picture the crossfade starts from an empty wrapper, and the zoom up
        // picture simply appears over the background.
        if (snapshotContext_ && snapshotContext_->snapshotImageView)
            from->addSubview(snapshotContext_->snapshotImageView);
        auto to = std::make_shared<PWView>();
        to->addSubview(zoomUpSnapshotContext_->snapshotImageView);
        // A second dismissal replaces the crossfade view of the first, so they don't pile up in
        // the container.
        if (zoomUpCrossfadeView_)
            zoomUpCrossfadeView_->removeFromSuperview();
        zoomUpCrossfadeView_ = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(
            from, to, application_ && application_->isTranslucent());
        // With reduced motion the full picture replaces the other at once.
        zoomUpCrossfadeView_->setAnimationFactory(
            GWUIAnimationFactory::factoryWithDuration(HTReduceMotionEnabled() ? 0 : kSnapshotViewZoomUpCrossfadeDuration));
        containerView_->addSubview(zoomUpCrossfadeView_);
        setNeedsLayout();
        // Both pictures need their final frames before the crossfade starts, and an ordinary
        // layout pass would come too late for that.
        layoutIfNeeded();
    });
    // Started outside the block above, which would suppress its animation. With no completion to
    // take it down, the crossfade view stays in the container and goes on showing the zoom up
    // picture.
    if (zoomUpCrossfadeView_)
        zoomUpCrossfadeView_->crossfadeWithCompletion(nullptr);
}
