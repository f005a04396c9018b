/*
 * Runs the classic switcher from presentation to dismissal, with a strip of cards and, unless
 * icons are simplified away, a strip of icons that follows it. Presentation starts zoomed in on
 * the card of the item to return to and animates to rest; dismissal scrolls to the chosen card if
 * need be and zooms in again. mode_ goes from Idle through Presenting and Presented to Dismissing,
 * and snapshot loading, dismissal and reachability depend on it. Edits change displayItems_ first
 * and then the strips. _invalidate puts the mode back to Idle and gives back what the switcher
 * took.
 */
#include "switcher/HTAppSwitcherController.h"

#include "switcher/HTAppSwitcherHomePageCellView.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "switcher/HTAppSwitcherPageServiceRemoteViewController.h"
#include "toolkit/PWAccessibility.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTImageHelpers.h"
#include "core/Hearth.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSceneLayoutWindow.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherContextHostWrapperView.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "switcher/HTMainAppSwitcherPageView.h"
#include "switcher/HTSwitcherPerformanceTestHooks.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

// Set from outside before a controller is made and cleared by the next constructor, so one request
// leads to one migration.
bool performMigrationTasks = false;
const FNProcessStateReset kResetMigrationTasks([] { performMigrationTasks = false; });

constexpr const char* kClassicWallpaperReason = "Switcher Showing";
constexpr const char* kClassicColorSamplingReason = "Switcher";
constexpr const char* kClassicPresentingMotionReason = "Presenting Switcher";
constexpr const char* kClassicDismissingMotionReason = "Dismissing Switcher";
constexpr int kClassicWallpaperPriority = 9;
constexpr int kClassicWallpaperVariant = 1;
constexpr double kClassicEditDuration = 0.2;

// Null matches nothing, not even null, so looking up an item that was never set gives kNotFound.
bool classicSameItem(const std::shared_ptr<HTDisplayItem>& a, const std::shared_ptr<HTDisplayItem>& b)
{
    return a && b && (a == b || a->isEqual(b.get()));
}

std::string classicItemDescription(const std::shared_ptr<HTDisplayItem>& item)
{
    return item ? item->uniqueStringRepresentation() : std::string("(null)");
}

// Null when there is no scene manager or when its layout controller is of another class, so
// callers check before using it.
std::shared_ptr<HTMainDisplaySceneLayoutViewController> classicMainDisplayLayout()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(manager->layoutController()) : nullptr;
}

// The spring the side application leaves and comes back on, the switcher's own.
std::shared_ptr<const GWAnimationSettings> classicSideAppSpring()
{
    return GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(3, 1000, 500, 0.001, 0, nullptr);
}

// The switcher's own view; lowered for reachability it also takes the touches of the band above
// it, which end reachability.
class HTAppSwitcherControllerRootView : public PWView {
public:
    using PWView::PWView;
    std::function<bool()> takesBandAbove;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override
    {
        if (PWView::pointInsideWithEvent(point, event))
            return true;
        // The band has negative y in this view's coordinates and is as wide as the view. Without
        // this line hit testing would pass the lowered view by, and its recognizers would not get
        // touches made above it.
        return point.y <= 0 && point.x >= bounds().minX() && point.x < bounds().maxX() && takesBandAbove && takesBandAbove();
    }
};

} // namespace

// Class operations

void HTAppSwitcherController::setPerformTamarindMigrationTasksWhenLoaded(bool flag)
{
    performMigrationTasks = flag;
}

bool HTAppSwitcherController::performTamarindMigrationTasksWhenLoaded()
{
    return performMigrationTasks;
}

bool HTAppSwitcherController::shouldProvideSnapshotIfPossible()
{
    return HTGraphicsQuality() == kHTUIGraphicsQualityLowest;
}

bool HTAppSwitcherController::shouldProvideHomeSnapshotIfPossible()
{
    return shouldProvideSnapshotIfPossible() && !PWMotionEffectsAreSupported();
}

// The scale of a card at rest against the screen; its inverse is how far the zoom enlarges the
// strip. Tablets and screens taller than 568 use 0.5. On smaller ones the card's height is rounded
// down to whole points: 480 gives floor(228.17) = 228, so 228 / 480 = 0.475. The result is kept
// after the first call, with 0 marking it as not worked out yet.
double HTAppSwitcherController::pageScale()
{
    static double scale = 0;
    static const FNProcessStateReset kResetScale([] { scale = 0; });
    if (scale > 0)
        return scale;
    const double height = PWScreen::mainScreen()->_referenceBounds().size.height;
    if (HTDeviceIsTablet() || height > 568)
        scale = 0.5;
    else if (height > 0) {
        // In single precision, as the cards were drawn for: 568 points come to 270 then, where a
        // double product falls just short and floors to 269.
        const float points = static_cast<float>(height);
        scale = std::floor(points * 0.4753521f) / points;
    } else
        scale = 0.5;
    return scale;
}

// Life

HTAppSwitcherController::HTAppSwitcherController()
    : settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()),
      snapshotQueue_(FNQueue::concurrent(kSnapshotQueueLabel))
{
    // iconController_ stays null when icons are simplified away, and iconView_ with it, so code
    // using either checks first.
    if (!settings_ || !settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyIcons))
        iconController_ = std::make_shared<HTAppSwitcherIconController>();
    pageController_ = std::make_shared<HTAppSwitcherPageViewController>();
    // Snapshots load only while the switcher comes up or is up.
    _setSnapshotQueueSuspended(true);
    if (performMigrationTasks) {
        performMigrationTasks = false;
        for (const auto& item : HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems())
            if (item->type() == HTDisplayItemTypeApp)
                if (auto application = HTAppSwitcherSnapshotView::_applicationForDisplayItem(*item))
                    application->createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    }
}

// The reachability manager holds its observers weakly: a controller gone is no longer told. The
// queue goes on running for the snapshot views that may outlive the controller.
HTAppSwitcherController::~HTAppSwitcherController()
{
    // Covers a controller that goes without _invalidate: the home window gets its hidden state
    // back and the requirement for home content ends.
    _dropHomePageCell();
    _setSnapshotQueueSuspended(false);
}

// Suspends and resumes are kept in pairs: asking for the present state does nothing, so repeated
// calls cannot stack up suspensions that a single resume would not undo.
void HTAppSwitcherController::_setSnapshotQueueSuspended(bool suspended)
{
    if (suspended == snapshotQueueSuspended_)
        return;
    snapshotQueueSuspended_ = suspended;
    if (suspended)
        snapshotQueue_->suspend();
    else
        snapshotQueue_->resume();
}

// Needs a living shared owner, so it cannot be used in the constructor or the destructor. That is
// why the delegates are set in viewDidLoad.
std::shared_ptr<HTAppSwitcherController> HTAppSwitcherController::self()
{
    return std::static_pointer_cast<HTAppSwitcherController>(shared_from_this());
}

std::shared_ptr<PWViewController> HTAppSwitcherController::contentViewController()
{
    return std::static_pointer_cast<PWViewController>(shared_from_this());
}

void HTAppSwitcherController::loadView()
{
    auto screen = PWScreen::mainScreen();
    auto root = std::make_shared<HTAppSwitcherControllerRootView>(screen ? screen->bounds() : FNRect{});
    root->setBackgroundColor(PWColor::clearColor());
    // Held weakly, since the controller owns the view that owns the closure.
    std::weak_ptr<HTAppSwitcherController> weakSelf = self();
    root->takesBandAbove = [weakSelf] {
        auto strong = weakSelf.lock();
        return strong && strong->presentingForReachabilityLayout_;
    };
    setView(root);
}

// The delegates are set before the strips' views are loaded, so that the strips can already ask
// this controller for sizes and cards. Each child goes through the whole containment order by
// hand: appearance begins, the child is added, its view goes in, then didMove and the end of the
// appearance.
void HTAppSwitcherController::viewDidLoad()
{
    auto me = self();
    pageController_->setDelegate(me);
    if (iconController_) {
        iconController_->setDelegate(me);
        iconController_->setLegibilitySettings(legibilitySettings_);
        iconController_->beginAppearanceTransition(true, false);
        addChildViewController(iconController_);
        iconView_ = iconController_->view();
        view()->addSubview(iconView_);
        iconController_->didMoveToParentViewController(me);
        iconController_->endAppearanceTransition();
    }
    pageController_->beginAppearanceTransition(true, false);
    addChildViewController(pageController_);
    pageView_ = pageController_->view();
    view()->addSubview(pageView_);
    pageController_->didMoveToParentViewController(me);
    pageController_->endAppearanceTransition();
    if (HTReachabilityManager::reachabilitySupported())
        _setUpReachability();
}

void HTAppSwitcherController::viewDidLayoutSubviews()
{
    _layoutSubviewsInOrientation(layoutOrientation_ ? layoutOrientation_ : _windowInterfaceOrientation());
}

// Leaving the screen ends the switcher. Code that moves the view elsewhere must keep it in the
// window, as _crossfadeFromScreenWithFactory does.
void HTAppSwitcherController::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    _invalidate(animated);
}

PWInterfaceOrientationMask HTAppSwitcherController::supportedInterfaceOrientations() const
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell && shell->homeScreenRotationStyle() != 0)
        return PWInterfaceOrientationMaskAll;
    return PWInterfaceOrientationMaskPortrait | PWInterfaceOrientationMaskLandscapeLeft | PWInterfaceOrientationMaskLandscapeRight;
}

void HTAppSwitcherController::invalidate()
{
    _invalidate(false);
}

bool HTAppSwitcherController::isScrolling() const
{
    return pageController_->isScrolling() || (iconController_ && iconController_->isScrolling());
}

// Storage

void HTAppSwitcherController::_setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    returnToDisplayItem_ = item;
}

void HTAppSwitcherController::_setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    returnToSideDisplayItem_ = item;
}

void HTAppSwitcherController::_setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    initialDisplayItem_ = item;
}

// The same items in the same order change nothing. The sizes are compared first because std::equal
// reads as many entries from the present list as the new one has.
void HTAppSwitcherController::setDisplayItems(const Items& items)
{
    if (items.size() == displayItems_.size() && std::equal(items.begin(), items.end(), displayItems_.begin(), classicSameItem))
        return;
    displayItems_ = items;
    // The strips hear of the list at the next presentation.
    if (mode_ != Idle)
        _updateSnapshotsForce(true);
}

void HTAppSwitcherController::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (settings == legibilitySettings_)
        return;
    legibilitySettings_ = settings;
    if (iconController_)
        iconController_->setLegibilitySettings(settings);
}

void HTAppSwitcherController::endTransitionWithSuccessCompletion(bool, FinishedCompletion completion)
{
    // No gesture drives this switcher, so no gesture-driven transition ever succeeds.
    if (completion)
        completion(false);
}

// The first match wins, so an equal item further on would not be found.
std::size_t HTAppSwitcherController::_indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    for (std::size_t index = 0; index < displayItems_.size(); ++index)
        if (classicSameItem(displayItems_[index], item))
            return index;
    return HTAppSwitcherIndexRange::kNotFound;
}

std::size_t HTAppSwitcherController::_homeIndex() const
{
    for (std::size_t index = 0; index < displayItems_.size(); ++index)
        if (displayItems_[index]->isHomeScreenDisplayItem())
            return index;
    return HTAppSwitcherIndexRange::kNotFound;
}

// Layout

int HTAppSwitcherController::_windowInterfaceOrientation()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    return state ? state->interfaceOrientation() : 1;
}

// Full width and centred on the view's height, in whole points. A view 568 high with a preferred
// height of 270 gives y = 284 - 135 = 149, so the pages end at 419 and leave 149 points below for
// the icons.
FNRect HTAppSwitcherController::_nominalPageFrameForOrientation(int orientation)
{
    const FNRect bounds = view()->bounds();
    const double height = pageController_->preferredHeightForOrientation(orientation);
    return FNRect::make(bounds.minX(), std::round(bounds.midY() - height / 2), bounds.width(), std::round(height));
}

void HTAppSwitcherController::_layoutSubviewsInOrientation(int orientation)
{
    if (!pageView_)
        return;
    const FNRect nominal = _nominalPageFrameForOrientation(orientation);
    // While zoomed the page view keeps the frame it was scaled from.
    if (pageView_->transform().isIdentity()) {
        pageView_->setTransform(FNAffineTransform::identity());
        pageView_->setFrame(nominal);
    }
    if (iconView_) {
        const FNRect bounds = view()->bounds();
        iconView_->setFrame(FNRect::make(0, nominal.maxY(), bounds.width(), bounds.maxY() - nominal.maxY()));
    }
}

// Presentation sets layoutOrientation_ to 0 so that this does not return early for an orientation
// used before. The new value is stored first, because cards built while the strips reload read it.
// The cached views are turned before the strips ask for them.
void HTAppSwitcherController::_layoutInOrientation(int orientation)
{
    if (orientation == layoutOrientation_)
        return;
    layoutOrientation_ = orientation;
    _layoutSubviewsInOrientation(orientation);
    for (const auto& [item, snapshot] : appSnapshots_)
        snapshot->setOrientationOrientationBehaviorPreferringDownscaledSnapshot(orientation, 0, true);
    for (const auto& [item, hosted] : hostedApps_)
        hosted->setOrientation(orientation);
    if (homePageCell_)
        homePageCell_->setOrientation(orientation);
    if (iconController_)
        iconController_->reloadInOrientation(orientation);
    pageController_->reloadInOrientation(orientation);
}

// Orientation 0 means not laid out yet and is taken as 1.
FNSize HTAppSwitcherController::switcherScrollerItemSizeForOrientation(HTAppSwitcherPageViewController&, int orientation)
{
    return HTMainAppSwitcherPageView::sizeForOrientation(orientation ? orientation : 1);
}

double HTAppSwitcherController::switcherScrollerDistanceBetweenItemCentersForOrientation(HTAppSwitcherPageViewController&, int orientation)
{
    return HTMainAppSwitcherPageView::sizeForOrientation(orientation ? orientation : 1).width;
}

// The zoom: at 0 the switcher at rest, at 1 the anchor's card fills the screen.
void HTAppSwitcherController::_updateForAnimationFrameWithAnchor(double t, const std::shared_ptr<HTDisplayItem>& anchor)
{
    // How much a resting card must grow to fill the screen: 2 for a page scale of 0.5.
    const double s = 1 / pageScale();
    if (iconView_) {
        FNRect frame = iconView_->frame();
        // The icons slide out to the right by their whole width as t goes to 1.
        frame.origin.x = t * frame.width();
        iconView_->setFrame(frame);
    }
    // The scale moves in a straight line from 1 to s: with s = 2, t = 0.5 gives 1.5.
    const double scale = 1 + t * (s - 1);
    double translation = 0;
    // In a view 400 wide with s = 2, let the strip's pivot and the destination both be 200. A card
    // centred at 300 lands at 200 + 2 * 100 = 400 when fully scaled, so the translation is 200 -
    // 200 - 2 * (300 - 200) = -200 and brings it to 200. An anchor without a page leaves the
    // translation at 0, and the strip grows about its own centre.
    if (auto page = anchor ? pageController_->pageViewForDisplayItem(anchor) : nullptr) {
        // Measured in the page view's own space, so that its present transform does not count.
        const FNRect bounds = page->bounds();
        const FNPoint inPageView = page->convertPointToView({bounds.midX(), bounds.midY()}, pageView_.get());
        const FNRect pageBounds = pageView_->bounds();
        const double pivot = pageView_->center().x;
        const double center = pivot + inPageView.x - pageBounds.midX();
        const double destination = view()->bounds().midX();
        page->setShadowAlpha(1 - t);
        // The card's centre goes to the view's centre while the whole strip grows about its own.
        translation = t * (destination - pivot - s * (center - pivot));
    }
    // The translation is counted in unscaled points, so it has to follow the scale and not be
    // multiplied by it.
    pageView_->setTransform(FNAffineTransform::scale(scale, scale).concatenating(FNAffineTransform::translation(translation, 0)));
}

// With reduced motion the central settings may be missing, and a plain duration of 0.3 seconds
// takes their place.
std::shared_ptr<GWUIAnimationFactory> HTAppSwitcherController::_transitionAnimationFactory() const
{
    if (HTReduceMotionEnabled()) {
        auto root = HTPrototypeController::sharedInstance()->rootSettings();
        auto reduced = root ? root->rootAnimationSettings()->reducedMotionSettings() : nullptr;
        auto central = reduced ? reduced->centralAnimationSettings() : nullptr;
        if (central)
            return GWUIAnimationFactory::factoryWithSettings(central->GWAnimationSettings());
        return GWUIAnimationFactory::factoryWithDuration(0.3);
    }
    return GWUIAnimationFactory::factoryWithSettings(
        GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(3, 1000, 500, 0.001, 0, nullptr));
}

std::shared_ptr<GWUIAnimationFactory> HTAppSwitcherController::_animationFactoryForIconAlphaTransition()
{
    return GWUIAnimationFactory::factoryWithDurationTimingFunction(0.25, LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0));
}

// Presentation

void HTAppSwitcherController::_beginWallpaperForPresentation()
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    // Three things are taken here, the requirement, the orientation source and the pause in color
    // sampling, and _endWallpaper gives each of them back. An animation already under way must not
    // carry the turn along.
    PWView::performWithoutAnimation([&] {
        wallpaper->beginRequiringWithReason(kClassicWallpaperReason);
        wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(3, _windowInterfaceOrientation(), false);
        wallpaper->suspendColorSamplingForReason(kClassicColorSamplingReason);
    });
    wallpaperConfigured_ = true;
}

// Does nothing unless presentation has set the wallpaper up. The flag is cleared first, so a
// second call does not end the same requirement again. The orientation goes back to the shell's
// active one, or to 1 if there is no shell.
void HTAppSwitcherController::_endWallpaper()
{
    if (!wallpaperConfigured_)
        return;
    wallpaperConfigured_ = false;
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kClassicWallpaperPriority, kClassicWallpaperVariant, nullptr);
    wallpaper->endRequiringWithReason(kClassicWallpaperReason);
    auto shell = Hearth::sharedApplicationIfExists();
    wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(0, shell ? shell->activeInterfaceOrientation() : 1, false);
    wallpaper->resumeColorSamplingForReason(kClassicColorSamplingReason);
}

// The steps depend on each other. The mode is Presenting before cards are made, so that their
// snapshots load at once, and the strips get their items and offset before the zoom measures the
// anchor's card. The completion runs from _finishPresentation, after the animation.
void HTAppSwitcherController::animatePresentationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>&,
                                                                                   Completion completion)
{
    FNLog("Animating presentation of switcher: %s", __func__);
    // Called to load the view: pageView_ is null until viewDidLoad has run.
    view();
    const auto returnTo = returnToDisplayItem_;
    mode_ = Presenting;
    layoutOrientation_ = 0;
    _beginWallpaperForPresentation();
    // Back to identity before the layout, because _layoutSubviewsInOrientation leaves the page
    // frame alone while a transform is on.
    pageView_->setTransform(FNAffineTransform::identity());
    pageView_->setAlpha(1);
    if (iconView_)
        iconView_->setAlpha(0);
    lastVisibleRange_ = {0, 0};
    const std::size_t homeIndex = _homeIndex();
    const std::size_t returnIndex = _indexOfItem(returnTo);
    const std::size_t count = displayItems_.size();
    pageController_->setDisplayItems(displayItems_);
    startingOrientation_ = _windowInterfaceOrientation();
    _layoutInOrientation(startingOrientation_);
    if (iconController_)
        iconController_->setDisplayItems(displayItems_);

    // The card after the one opened from comes to rest in the middle.
    const std::size_t last = count > 0 ? count - 1 : 0;
    // With 5 cards, coming from card 1 gives 2, and coming from the last one, 4, stays at 4. If
    // the item is not listed the last card is taken, and an empty list gives 0.
    const std::size_t start = returnIndex == HTAppSwitcherIndexRange::kNotFound ? last : std::min(returnIndex + 1, last);
    if (iconController_) {
        // The transition index first: the move lays the icons out at the spacing it gives.
        iconController_->setIconTransitionIndex(homeIndex == HTAppSwitcherIndexRange::kNotFound ? 3 : homeIndex + 3);
        iconController_->setOffsetToIndexAnimated(start, false);
    }
    pageController_->setOffsetToIndexAnimated(start, false);
    // Starts with the anchor's card filling the screen. This is set outside the animation, so that
    // the change to 0 is what gets animated.
    _updateForAnimationFrameWithAnchor(1, returnTo);
    if (iconView_)
        view()->bringSubviewToFront(iconView_);
    // The pages lie over the icons during the zoom; _finishPresentation brings the icons back in
    // front.
    view()->bringSubviewToFront(pageView_);

    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTAppSwitcherDidAppearNotification);
    // Ended by _finishPresentation, or by _invalidate if that comes while still presenting.
    PWView::_beginSuspendingMotionEffectsForReason(kClassicPresentingMotionReason);
    auto factory = _transitionAnimationFactory();
    HTSwitcherPerformanceTestPresentationStarted();
    center->postNotificationName(HTAppSwitcherWillAnimatePresentationNotification);
    // Work put on the queue has waited until now; it starts along with the animation, and
    // _invalidate suspends the queue again.
    _setSnapshotQueueSuspended(false);
    // The side application leaves the screen while the cards come.
    if (auto layout = classicMainDisplayLayout(); returnToSideDisplayItem_ && layout)
        layout->_popSideAppControllerWithAnimationSettingsCompletion(classicSideAppSpring(), nullptr);

    auto me = self();
    // Reduced motion replaces the zoom with a fade: the strips jump to rest inside the changes
    // while a picture of the earlier screen fades out.
    if (HTReduceMotionEnabled()) {
        _crossfadeFromScreenWithFactory(
            factory,
            [&] {
                PWView::performWithoutAnimation([&] { _updateForAnimationFrameWithAnchor(0, returnTo); });
                center->postNotificationName(HTAppSwitcherAnimatePresentationNotification, me);
                if (iconView_)
                    GWUIAnimationFactory::animateWithFactoryActions(factory, [&] { iconView_->setAlpha(1); });
            },
            [me, completion] { me->_finishPresentation(completion); });
    } else {
        if (iconView_)
            GWUIAnimationFactory::animateWithFactoryActions(_animationFactoryForIconAlphaTransition(), [&] { iconView_->setAlpha(1); });
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [&] {
                _updateForAnimationFrameWithAnchor(0, returnTo);
                center->postNotificationName(HTAppSwitcherAnimatePresentationNotification, me);
            },
            [me, completion](bool) { me->_finishPresentation(completion); });
    }
    // Runs beside the cards' animation on the same factory. _zoomInToDisplayItem removes the style
    // with an animation, _endWallpaper without one.
    HTWallpaperController::sharedInstance()->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        static_cast<HTWallpaperStyle>(0), kClassicWallpaperPriority, kClassicWallpaperVariant, factory);
}

// Fades from a picture of the present screen to the view as changes leaves it. changes runs before
// this returns on both paths and may capture by reference; done may run later, so it has to own
// what it uses.
void HTAppSwitcherController::_crossfadeFromScreenWithFactory(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                              const std::function<void()>& changes, std::function<void()> done)
{
    auto root = view();
    auto superview = root->superview();
    if (!superview || crossfadeView_) {
        // Nothing to fade over: the changes land at once.
        PWView::performWithoutAnimation(changes);
        if (done)
            done();
        return;
    }
    const FNRect frame = root->frame();
    const auto& siblings = superview->subviews();
    const std::size_t place = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), root) - siblings.begin());
    // Taken before changes runs, or the picture would already show the new state.
    auto picture = std::make_shared<PWImageView>(HTScreenSnapshotImage());
    picture->setFrame(frame);
    // The fade goes into the window first: the view moving into it never leaves the window, so
    // it neither disappears nor tears the switcher down.
    auto crossfade = std::make_shared<HTZoomableCrossfadeView>(picture, root, false);
    crossfade->setAnimationFactory(factory);
    crossfade->setFrame(frame);
    superview->insertSubviewAtIndex(crossfade, place);
    crossfade->addSubview(root);
    crossfade->addSubview(picture);
    crossfade->layoutSubviews();
    // The view starts transparent, and the completion sets it opaque again.
    PWView::performWithoutAnimation([&] { root->setAlpha(0); });
    crossfadeView_ = crossfade;
    changes();
    std::weak_ptr<HTAppSwitcherController> weakSelf = self();
    std::weak_ptr<PWView> weakSuperview = superview;
    // The fade is captured by its own completion and so lives until it has been taken out. The
    // view must move back before the fade leaves the superview, otherwise it would leave the
    // window too and viewDidDisappear would end the switcher.
    crossfade->crossfadeWithCompletion([weakSelf, weakSuperview, crossfade, frame, place, done = std::move(done)] {
        auto strong = weakSelf.lock();
        if (strong && strong->crossfadeView_ == crossfade)
            strong->crossfadeView_ = nullptr;
        // The view goes back where it was, in front of what it stood in front of before.
        if (auto superview = weakSuperview.lock(); strong && superview && strong->view()->superview() == crossfade) {
            auto root = strong->view();
            // Siblings may have gone meanwhile, so the place is clamped: place 3 with 2 subviews
            // left gives 2.
            superview->insertSubviewAtIndex(root, std::min(place, superview->subviews().size()));
            root->setFrame(frame);
            root->setAlpha(1);
        }
        if (done)
            done();
        crossfade->removeFromSuperview();
    });
}

void HTAppSwitcherController::_finishPresentation(Completion completion)
{
    if (mode_ == Presenting) {
        FNNotificationCenter::defaultCenter()->postNotificationName(HTAppSwitcherDidAnimatePresentationNotification);
        // From here on snapshots are made with asynchronous loading, and animated dismissal is let
        // through. Reachability also waits for visible_.
        mode_ = Presented;
        PWView::_endSuspendingMotionEffectsForReason(kClassicPresentingMotionReason);
        if (iconView_)
            view()->bringSubviewToFront(iconView_);
        _updateSnapshots();
    } else {
        FNLog("App Switcher presentation mode ordering error. Switcher was dismissed before presentation completed. Attempting to avoid "
              "a crash by bailing out now.");
    }
    _hostSideAppHidden();
    if (completion)
        completion();
    visible_ = true;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAppSwitcherDidAppearNotification);
    HTSwitcherPerformanceTestPresentationEnded();
}

// Keeps a hidden view of the side application in the switcher until _zoomInToDisplayItem brings
// that application back or _invalidate runs. Anything but an application with an identifier is
// passed over.
void HTAppSwitcherController::_hostSideAppHidden()
{
    const auto& item = returnToSideDisplayItem_;
    auto layout = classicMainDisplayLayout();
    if (!item || item->displayIdentifier().empty() || item->type() != HTDisplayItemTypeApp || !layout)
        return;
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier());
    if (!application)
        return;
    // An earlier view is let go first, so that at most one is held.
    _unhostSideApp();
    hideSideAppView_ = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(application, HTLayoutRoleSide,
                                                                                              layout->layoutState(), self());
    if (!hideSideAppView_)
        return;
    view()->addSubview(hideSideAppView_);
    hideSideAppView_->setHidden(true);
}

void HTAppSwitcherController::_unhostSideApp()
{
    // The member is emptied before the view is torn down, so a call coming back here meanwhile
    // finds nothing left to do.
    if (auto appView = std::exchange(hideSideAppView_, nullptr)) {
        appView->removeFromSuperview();
        appView->invalidate();
    }
}

// Dismissal

void HTAppSwitcherController::_setInteractionEnabled(bool enabled)
{
    interactionEnabled_ = enabled;
    if (pageView_)
        pageView_->setUserInteractionEnabled(enabled);
    if (iconView_)
        iconView_->setUserInteractionEnabled(enabled);
    if (!enabled) {
        // Switching interaction off stops new touches. A drag already being followed has to be
        // cancelled, or it would go on moving the strip during the zoom.
        pageController_->cancelTracking();
        if (iconController_)
            iconController_->cancelTracking();
    }
}

// Hands over to _zoomInToDisplayItem, at once or after scrolling the card into place. The home
// card stands in as the scroll target if the item is not listed; with neither in the list, the
// zoom starts where the strip is.
void HTAppSwitcherController::animateDismissalToDisplayItemForTransitionRequestWithCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                             const std::shared_ptr<HTWorkspaceTransitionRequest>&,
                                                                                             Completion completion)
{
    FNLog("Animated dismissal of switcher: %@ %s", classicItemDescription(item), __func__);
    if (mode_ != Presented) {
        // Nothing was shown to zoom into: the dismissal still ends, at once.
        FNLog("Can't dismiss if we're not hanging out");
        if (completion)
            completion();
        return;
    }
    std::size_t target = _indexOfItem(item);
    if (target == HTAppSwitcherIndexRange::kNotFound)
        target = _homeIndex();
    mode_ = Dismissing;
    _setInteractionEnabled(false);
    pageController_->cancelPossibleRemovalOfDisplayItem(item);
    for (const auto& [listed, snapshot] : appSnapshots_)
        snapshot->invalidate();

    auto me = self();
    // No scroll is needed when there is nowhere to go or the card is in view already, and with
    // reduced motion the scroll is left out.
    const bool atOnce = target == HTAppSwitcherIndexRange::kNotFound || pageController_->isDisplayItemVisible(item) || HTReduceMotionEnabled();
    if (atOnce) {
        pageController_->cancelScrolling();
        if (iconController_)
            iconController_->cancelScrolling();
        _zoomInToDisplayItem(item, completion);
        return;
    }
    // The zoom waits for the scroll to end, since it measures its translation from where the
    // card's page lies at that moment.
    pageController_->setOffsetToIndexAnimated(target, true, [me, item, completion] { me->_zoomInToDisplayItem(item, completion); });
    if (iconController_)
        iconController_->setOffsetToIndexAnimated(target, true);
}

// Runs the presentation's zoom the other way, to 1, and posts notifications before, during and
// after it. mode_ stays at Dismissing: Idle comes from _invalidate.
void HTAppSwitcherController::_zoomInToDisplayItem(const std::shared_ptr<HTDisplayItem>& item, Completion completion)
{
    view()->bringSubviewToFront(pageView_);
    auto center = FNNotificationCenter::defaultCenter();
    auto me = self();
    const FNValue userInfo = FNValue::dictionary({{HTAppSwitcherDismissalDisplayItemUserInfoKey, FNValue(item)}});
    center->postNotificationName(HTAppSwitcherWillAnimateDismissalNotification, me);
    PWView::_beginSuspendingMotionEffectsForReason(kClassicDismissingMotionReason);
    // The side application comes back beside the one zoomed into.
    auto layout = classicMainDisplayLayout();
    auto state = layout ? layout->layoutState() : nullptr;
    auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
    if (returnToSideDisplayItem_ && side && !side->identifier().empty()) {
        layout->_pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
            layout->_layoutElementControllerForLayoutRole(HTLayoutRoleSide), classicSideAppSpring(), false, nullptr);
        _unhostSideApp();
    }
    auto factory = _transitionAnimationFactory();
    // Used by both the fade and the zoom. It holds the controller strongly, so interaction and
    // motion effects are given back even if the owner lets go during the animation.
    auto finish = [me, userInfo, completion] {
        FNNotificationCenter::defaultCenter()->postNotificationName(HTAppSwitcherDidAnimateDismissalNotification, me, userInfo);
        me->_setInteractionEnabled(true);
        PWView::_endSuspendingMotionEffectsForReason(kClassicDismissingMotionReason);
        if (completion)
            completion();
    };
    if (HTReduceMotionEnabled()) {
        _crossfadeFromScreenWithFactory(
            factory,
            [&] {
                PWView::performWithoutAnimation([&] { _updateForAnimationFrameWithAnchor(1, item); });
                center->postNotificationName(HTAppSwitcherAnimateDismissalNotification, me, userInfo);
                if (iconView_)
                    GWUIAnimationFactory::animateWithFactoryActions(factory, [&] { iconView_->setAlpha(0); });
            },
            finish);
    } else {
        if (iconView_)
            GWUIAnimationFactory::animateWithFactoryActions(_animationFactoryForIconAlphaTransition(), [&] { iconView_->setAlpha(0); });
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            factory,
            [&] {
                _updateForAnimationFrameWithAnchor(1, item);
                center->postNotificationName(HTAppSwitcherAnimateDismissalNotification, me, userInfo);
            },
            [finish](bool) { finish(); });
    }
    HTWallpaperController::sharedInstance()->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kClassicWallpaperPriority,
                                                                                                          kClassicWallpaperVariant, factory);
}

// Ends the switcher and gives back what it holds. invalidated_ is set first and stays set, so when
// both invalidate() and viewDidDisappear arrive, the second does nothing.
void HTAppSwitcherController::_invalidate(bool animated)
{
    if (invalidated_)
        return;
    invalidated_ = true;
    FNLog("Switcher was dismissed: %s animated: %@", __func__, animated ? "YES" : "NO");
    visible_ = false;
    if (iconController_)
        iconController_->switcherWasDismissed(animated);
    pageController_->switcherWasDismissed(animated);
    _setSnapshotQueueSuspended(true);
    // A presentation cut short never reaches the step that ends its suspension.
    if (mode_ == Presenting)
        PWView::_endSuspendingMotionEffectsForReason(kClassicPresentingMotionReason);
    mode_ = Idle;
    _setInteractionEnabled(true);
    // The scenes are given back explicitly, because a card may still hold the hosted view after
    // the map is cleared.
    for (const auto& [item, hosted] : hostedApps_)
        hosted->stopHosting();
    hostedApps_.clear();
    _unhostSideApp();
    _dropHomePageCell();
    _endWallpaper();
    for (const auto& [item, snapshot] : appSnapshots_)
        snapshot->invalidate();
    appSnapshots_.clear();
    // A served page is a child of the page controller while a card shows it, so each is taken out
    // of its cell and its parent before the map lets go of it.
    for (const auto& [identifier, controller] : switcherServiceViewControllers_)
        controller->leaveCellAndParent();
    switcherServiceViewControllers_.clear();
}

// List edits

std::function<void(bool)> HTAppSwitcherController::_joinStripCompletions(int strips, std::function<void(bool finished)> done)
{
    // State shared by the strips' reports. The joined result is true only if each strip finished:
    // with two strips reporting false and then true, the first call lowers waiting to 1 and the
    // second passes false to done. strips must equal the number of strips given the returned
    // closure, or done runs too early or not at all.
    struct Join {
        int waiting;
        bool finished = true;
        std::function<void(bool)> done;
    };
    auto join = std::make_shared<Join>(Join{strips, true, std::move(done)});
    return [join](bool finished) {
        join->finished = join->finished && finished;
        if (--join->waiting > 0)
            return;
        const bool all = join->finished;
        auto done = std::move(join->done);
        // Sent through the main queue, so an edit made on the main thread has returned before its
        // caller hears of the end, even if the strips finish at once.
        FNQueue::main()->async([done, all] {
            if (done)
                done(all);
        });
    };
}

bool HTAppSwitcherController::_indexIsInVisibleRange(std::size_t index) const
{
    return pageController_->visibleItems().contains(index);
}

// Called before the strips change, so a card made afterwards for an equal item gets fresh content.
// Snapshots are invalidated because cards on their way out may still hold them.
void HTAppSwitcherController::_dropItemCaches(const std::shared_ptr<HTDisplayItem>& item)
{
    std::erase_if(hostedApps_, [&](const auto& entry) { return classicSameItem(entry.first, item); });
    std::erase_if(appSnapshots_, [&](const auto& entry) {
        if (!classicSameItem(entry.first, item))
            return false;
        entry.second->invalidate();
        return true;
    });
}

// index may equal the list's size, which appends. An item already listed is refused, because later
// edits look items up and would find just the first.
void HTAppSwitcherController::insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                     std::size_t index, bool updateScrollPosition,
                                                                                     FinishedCompletion completion)
{
    if (!item || index > displayItems_.size() || _indexOfItem(item) != HTAppSwitcherIndexRange::kNotFound) {
        FNLog("Not inserting %@ at %lu into the switcher of %lu items", classicItemDescription(item), index, displayItems_.size());
        if (completion)
            completion(false);
        return;
    }
    const auto visible = pageController_->visibleItems();
    double duration = 0;
    // An insertion in view or just before it is animated. With updateScrollPosition false, one at
    // the first visible place itself takes no time: with cards 3 and 4 visible, index 3 gives 0,
    // while 2 and 4 give 0.2.
    if (visible.contains(index) || visible.contains(index + 1))
        duration = updateScrollPosition ? kClassicEditDuration : (index == visible.location ? 0 : kClassicEditDuration);
    // The list changes before the strips do, since an offset they report on the way updates the
    // snapshots from displayItems_.
    displayItems_.insert(displayItems_.begin() + static_cast<std::ptrdiff_t>(index), item);
    auto joined = _joinStripCompletions(iconController_ ? 2 : 1, std::move(completion));
    if (iconController_)
        iconController_->insertItemAtIndexDurationUpdateScrollPositionCompletion(item, index, duration, updateScrollPosition, joined);
    pageController_->insertItemAtIndexDurationUpdateScrollPositionCompletion(item, index, duration, updateScrollPosition, joined);
    _updateSnapshotsForce(true);
}

void HTAppSwitcherController::removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                       bool updateScrollPosition, int, FinishedCompletion completion)
{
    const std::size_t index = _indexOfItem(item);
    if (index == HTAppSwitcherIndexRange::kNotFound) {
        FNLog("Not removing %@, which the switcher does not list", classicItemDescription(item));
        if (completion)
            completion(false);
        return;
    }
    // A copy of the pointer: a reference into the list would dangle after the erase. The strips
    // get the listed object, not the equal one passed in.
    const auto listed = displayItems_[index];
    const double duration = _indexIsInVisibleRange(index) ? kClassicEditDuration : 0;
    displayItems_.erase(displayItems_.begin() + static_cast<std::ptrdiff_t>(index));
    _dropItemCaches(listed);
    auto joined = _joinStripCompletions(iconController_ ? 2 : 1, std::move(completion));
    if (iconController_)
        iconController_->removeItemDurationUpdateScrollPositionCompletion(listed, duration, updateScrollPosition, joined);
    pageController_->removeItemDurationUpdateScrollPositionCompletion(listed, duration, updateScrollPosition, joined);
    _updateSnapshotsForce(true);
}

// On failure the completion gets false with the replacement and the item asked for; otherwise it
// gets the item that was listed. The old item's caches are dropped before the strips ask for the
// new card, so an equal replacement does not inherit the old view.
void HTAppSwitcherController::replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                          const std::shared_ptr<HTDisplayItem>& replacement,
                                                                          ReplaceCompletion completion)
{
    const std::size_t index = _indexOfItem(item);
    if (index == HTAppSwitcherIndexRange::kNotFound || !replacement) {
        FNLog("Not replacing %@, which the switcher does not list", classicItemDescription(item));
        if (completion)
            completion(false, replacement, item);
        return;
    }
    const auto old = displayItems_[index];
    displayItems_[index] = replacement;
    _dropItemCaches(old);
    const double duration = _indexIsInVisibleRange(index) ? kClassicEditDuration : 0;
    auto joined = _joinStripCompletions(iconController_ ? 2 : 1, [completion, replacement, old](bool finished) {
        if (completion)
            completion(finished, replacement, old);
    });
    if (iconController_)
        iconController_->replaceItemAtIndexWithNewItemDurationCompletion(index, replacement, duration, joined);
    pageController_->replaceItemAtIndexWithNewItemDurationCompletion(index, replacement, duration, joined);
    _updateSnapshotsForce(true);
}

// The strips

void HTAppSwitcherController::switcherScrollerContentOffsetChanged(HTAppSwitcherPageViewController&, double normalizedOffset)
{
    // Each strip drives the other by a normalized offset, so strips with different spacing can
    // stay in step. This is the cards' half; switcherIconScrollerContentOffsetChanged is the
    // icons'.
    if (iconController_)
        iconController_->setNormalizedOffset(normalizedOffset);
    _updateSnapshots();
}

void HTAppSwitcherController::switcherIconScrollerContentOffsetChanged(HTAppSwitcherIconController&, double normalizedOffset)
{
    pageController_->setNormalizedOffset(normalizedOffset);
    _updateSnapshots();
}

// A finger on one strip stops the other's own movement, so that one of them leads.
void HTAppSwitcherController::switcherScrollerBeganPanning(HTAppSwitcherPageViewController&)
{
    if (iconController_)
        iconController_->cancelScrolling();
}

void HTAppSwitcherController::switcherIconScrollerBeganPanning(HTAppSwitcherIconController&)
{
    pageController_->cancelScrolling();
}

// The cards decide where the icons come to rest, so both strips settle on the same item. The
// offset is passed on as a pointer, which lets the page strip adjust it for the caller.
std::size_t HTAppSwitcherController::switcherIconScrollerSettledIndexForNormalizedOffsetAndXVelocity(HTAppSwitcherIconController&,
                                                                                                     double* normalizedOffset,
                                                                                                     double xVelocity)
{
    return pageController_->settledIndexForNormalizedOffsetAndXVelocity(normalizedOffset, xVelocity);
}

// Nothing is dismissed here: the choice is passed to the owner, and without one the tap has no
// effect.
void HTAppSwitcherController::switcherScrollerItemTapped(HTAppSwitcherPageViewController&, const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto owner = delegate())
        owner->switcherContentControllerSelectedItem(*this, item);
}

void HTAppSwitcherController::switcherIconScrollerActivate(HTAppSwitcherIconController&, const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto owner = delegate())
        owner->switcherContentControllerSelectedItem(*this, item);
}

bool HTAppSwitcherController::switcherScrollerIsDisplayItemRemovable(HTAppSwitcherPageViewController&, const std::shared_ptr<HTDisplayItem>& item)
{
    auto owner = delegate();
    return owner && owner->switcherContentControllerCanDeleteItem(*this, item);
}

// The owner is told and displayItems_ stays as it is; the card goes when
// removeDisplayItemUpdateScrollPositionForReasonCompletion is called.
void HTAppSwitcherController::switcherScrollerDisplayItemWantsToBeRemoved(HTAppSwitcherPageViewController&,
                                                                        const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto owner = delegate())
        owner->switcherContentControllerDeletedItem(*this, item);
}

bool HTAppSwitcherController::switcherIconScrollerShouldHideIconForDisplayItem(HTAppSwitcherIconController&,
                                                                              const std::shared_ptr<HTDisplayItem>& item)
{
    const std::string& type = item->type();
    return type == HTDisplayItemTypeSideSwitcher || type == HTDisplayItemTypeRemoteAlert || type == HTDisplayItemTypeHomeScreen;
}

std::shared_ptr<HTWindow> HTAppSwitcherController::switcherIconScrollerWindowForViewRecycling(HTAppSwitcherIconController&)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? std::static_pointer_cast<HTWindow>(manager->window()) : nullptr;
}
