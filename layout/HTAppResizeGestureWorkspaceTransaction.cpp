/*
 * Runs a drag of the divider between the primary and side apps as a workspace transaction.
 * Beginning takes an app deactivation assertion, an orientation lock override and the layout's
 * user-resizing flag, and completion gives them back. In between, recognizer states arrive through
 * one entry point and either restart the resize interface, move the apps with the finger or finish
 * the gesture. A drag is in one of two modes, sliding an overlay side app off or resizing both
 * apps, and can pass from the first to the second. Child workspace transactions run one at a time,
 * with follow-up work queued until the current one ends.
 */
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"

#include "applications/HTApplication.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppResizingPlaceholderView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWGestureRecognizer.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Added in _begin and removed in _finishWithCompletionType; both have to use the same name.
constexpr const char* kTrackingGestureMilestone = "trackingGesture";
constexpr const char* kOrientationLockReason = "appResizeGesture";
constexpr int kDeactivationReason = 0;
constexpr int kResizeWallpaperStyle = 19;
constexpr int kResizeWallpaperPriority = 6;
// A resize interface with this role mask is a full resize; a mask of 0 stands for sliding the side
// off. Several decisions below compare against this exact value.
constexpr unsigned kAllMainRoles = 14;
constexpr double kLongPressPinDelay = 0.5;
// Counted from the first touch, not from the moment the timer is created.
constexpr double kPinUnpinTapInterval = 0.25;

std::shared_ptr<HTMosaicSettings> mosaicSettings()
{
    // Any missing link gives null, and callers have their own fallbacks: pinning counts as
    // disabled and the slide-off threshold becomes 20.
    auto prototype = HTPrototypeController::sharedInstance();
    auto root = prototype ? prototype->rootSettings() : nullptr;
    return root ? root->mosaicSettings() : nullptr;
}

std::shared_ptr<HTMainDisplaySceneLayoutViewController> mainDisplayLayoutViewController()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    // A layout controller of another type gives null here. A transaction can be constructed with
    // that, but _begin uses the controller unchecked, so it needs a real one by then.
    return manager ? std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(manager->layoutController()) : nullptr;
}

} // namespace

// Cache keys.

HTAppResizeElementControllerCacheKey::HTAppResizeElementControllerCacheKey(std::shared_ptr<HTLayoutElementViewController> controller)
    : elementViewController_(std::move(controller))
{
    // A view that isn't loaded is not asked for its frame; the sizes then keep their initial
    // values and the key rests on the controller alone.
    if (elementViewController_ && elementViewController_->isViewLoaded()) {
        const FNSize size = elementViewController_->view()->frame().size;
        width_ = static_cast<float>(size.width);
        height_ = static_cast<float>(size.height);
    }
}

bool HTAppResizeElementControllerCacheKey::operator==(const HTAppResizeElementControllerCacheKey& other) const
{
    // The size is part of the identity, so a view cached for a controller at 300 by 700 isn't
    // found again once that controller is 500 by 700.
    return elementViewController_ == other.elementViewController_ && width_ == other.width_ && height_ == other.height_;
}

bool HTAppResizeElementControllerCacheKey::operator<(const HTAppResizeElementControllerCacheKey& other) const
{
    // Controller first, then width, then height, which agrees with operator== on which keys are
    // the same. std::less is used because comparing unrelated pointers with < has no guaranteed
    // order.
    if (elementViewController_ != other.elementViewController_)
        return std::less<>()(elementViewController_.get(), other.elementViewController_.get());
    if (width_ != other.width_)
        return width_ < other.width_;
    return height_ < other.height_;
}

std::size_t HTAppResizeElementControllerCacheKey::hash() const
{
    // Equal keys give equal hashes, but not the reverse: the sizes lose their fractions and are
    // simply added, so 300 by 700 and 700 by 300 collide and operator== has to separate them.
    return std::hash<const void*>()(elementViewController_.get()) + static_cast<unsigned>(height_) + static_cast<unsigned>(width_);
}

std::string HTAppResizeElementControllerCacheKey::description() const
{
    return FNFormat("<%@: %p, %@, {%g, %g}>", std::string("HTAppResizeElementControllerCacheKey"), static_cast<const void*>(this),
                    elementViewController_ ? elementViewController_->description() : std::string("(null)"), width_, height_);
}

// Construction.

HTAppResizeGestureWorkspaceTransaction::HTAppResizeGestureWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, const std::shared_ptr<HTMainDisplaySceneLayoutViewController>& layoutViewController)
    : HTSystemGestureWorkspaceTransaction(std::move(request)), layoutViewController_(layoutViewController)
{
    // The two element controllers are fixed at construction. _primaryView and _sideView keep using
    // these even if the layout later assigns other controllers to the roles.
    if (layoutViewController_) {
        primaryLayoutElementController_ = layoutViewController_->primaryLayoutElementController();
        sideLayoutElementController_ = layoutViewController_->sideLayoutElementController();
    }
    // Creating the assertion takes no hold yet; _begin acquires it.
    appDeactivationAssertion_ = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(kDeactivationReason);
}

HTAppResizeGestureWorkspaceTransaction::HTAppResizeGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTAppResizeGestureWorkspaceTransaction(
          std::move(request),
          mainDisplayLayoutViewController())
{
}

HTAppResizeGestureWorkspaceTransaction::~HTAppResizeGestureWorkspaceTransaction()
{
    // The manager is shared, and its own completion handler can keep it alive longer than this
    // object, so it must not go on with a delegate that is gone.
    if (resizeUIManager_)
        resizeUIManager_->setDelegate(nullptr);
    // This covers a transaction destroyed without completing. After a normal end it is the second
    // relinquish, following the one in _didComplete.
    if (appDeactivationAssertion_)
        appDeactivationAssertion_->relinquish();
}

std::shared_ptr<const GWAnimationSettings> HTAppResizeGestureWorkspaceTransaction::resizeGestureZoomAnimationSettings()
{
    // Same duration as the factory below, so that animations driven by either stay in step.
    return GWAnimationSettings::settingsWithDuration(0.3);
}

std::shared_ptr<GWUIAnimationFactory> HTAppResizeGestureWorkspaceTransaction::resizeGestureZoomAnimationFactory()
{
    return GWUIAnimationFactory::factoryWithDuration(0.3);
}

std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> HTAppResizeGestureWorkspaceTransaction::resizeGestureRecognizer() const
{
    // Null when the transaction was started by some other kind of recognizer, or by none; callers
    // have to check.
    return std::dynamic_pointer_cast<HTSceneResizeSnakebiteGestureRecognizer>(gestureRecognizer());
}

// Small readings of the layout.

std::shared_ptr<HTMainDisplayLayoutState> HTAppResizeGestureWorkspaceTransaction::_layoutState() const
{
    return layoutViewController_ ? layoutViewController_->mainLayoutState() : nullptr;
}

HTSideAppPresentationStyle HTAppResizeGestureWorkspaceTransaction::_sideStyle() const
{
    auto state = _layoutState();
    // Without a layout state the side counts as an overlay, which sends a restart down the
    // slide-off path and blocks speculative resizing.
    return state ? state->sideAppPresentationStyle() : HTSideAppPresentationStyleOverlay;
}

HTSideAppPresentationWidth HTAppResizeGestureWorkspaceTransaction::_sideWidth() const
{
    auto state = _layoutState();
    return state ? state->sideAppWidth() : HTSideAppPresentationWidthNarrow;
}

bool HTAppResizeGestureWorkspaceTransaction::_primaryHasAttributes(unsigned attributes) const
{
    auto state = _layoutState();
    auto primary = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
    // The argument is a mask, so several attributes can be asked about in one call. An empty
    // primary role gives false.
    return primary && primary->hasLayoutAttributes(attributes);
}

bool HTAppResizeGestureWorkspaceTransaction::_sideIsSideSwitcher() const
{
    auto state = _layoutState();
    return HTMainDisplaySceneLayoutViewController::elementIsSideSwitcher(state ? state->elementWithRole(HTLayoutRoleSide) : nullptr);
}

bool HTAppResizeGestureWorkspaceTransaction::_pinningEnabled()
{
    auto mosaic = mosaicSettings();
    return mosaic && mosaic->enablePinningSideApps();
}

std::shared_ptr<HTLayoutElementContainerView> HTAppResizeGestureWorkspaceTransaction::_primaryView() const
{
    return primaryLayoutElementController_ ? primaryLayoutElementController_->containerView() : nullptr;
}

std::shared_ptr<HTLayoutElementContainerView> HTAppResizeGestureWorkspaceTransaction::_sideView() const
{
    return sideLayoutElementController_ ? sideLayoutElementController_->containerView() : nullptr;
}

// The transaction machinery.

void HTAppResizeGestureWorkspaceTransaction::_begin()
{
    // Each of the three holds taken here is given back in _didComplete. The lock reason has to
    // match there, as it names which override to lift.
    appDeactivationAssertion_->acquire();
    if (auto locks = HTOrientationLockManager::sharedInstance())
        locks->setLockOverrideEnabledForReason(true, kOrientationLockReason);
    layoutViewController_->setUserResizing(true);
    // The interface is put up before the base class begins, and the milestone is in place by then
    // too, so the gesture is already being tracked when the transaction starts running.
    _restartResizeUIWithGestureRecognizer(resizeGestureRecognizer());
    addMilestone(kTrackingGestureMilestone);
    HTSystemGestureWorkspaceTransaction::_begin();
    // The finger may already have moved on, or be up, when the workspace gets to the drag.
    if (auto recognizer = resizeGestureRecognizer(); recognizer && isRunning() &&
                                                      recognizer->state() != PWGestureRecognizerState::Began &&
                                                      recognizer->state() != PWGestureRecognizerState::Changed)
        systemGestureStateChanged(recognizer);
}

void HTAppResizeGestureWorkspaceTransaction::_didComplete()
{
    // On the usual path the dismissal handler has already cleared the manager before finishing, so
    // nothing happens here. This catches a completion that arrives while the interface is still
    // up.
    if (resizeUIManager_ && resizeUIManager_->canDismissResizeUI())
        _dismissResizeUIAnimated(true);
    appDeactivationAssertion_->relinquish();
    if (auto locks = HTOrientationLockManager::sharedInstance())
        locks->setLockOverrideEnabledForReason(false, kOrientationLockReason);
    layoutViewController_->setUserResizing(false);
    HTSystemGestureWorkspaceTransaction::_didComplete();
}

void HTAppResizeGestureWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    HTSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
    // Other children get just the base class handling; the queued blocks belong to the current
    // workspace transaction.
    if (child != currentWorkspaceTransaction_)
        return;
    // The pointer is cleared and the queue emptied before any block runs. A block may start the
    // next child, which asserts that none is current, or queue another block, which would
    // otherwise change the vector being looped over. Blocks queued against that new child then
    // wait for it.
    currentWorkspaceTransaction_ = nullptr;
    auto blocks = std::move(transactionCompletionBlocks_);
    transactionCompletionBlocks_.clear();
    for (auto& block : blocks)
        block();
}

void HTAppResizeGestureWorkspaceTransaction::_didInterruptWithReason(const std::string& reason)
{
    HTSystemGestureWorkspaceTransaction::_didInterruptWithReason(reason);
    // An interruption takes the interface down without animation, whereas completion animates it.
    if (resizeUIManager_ && resizeUIManager_->canDismissResizeUI())
        _dismissResizeUIAnimated(false);
}

void HTAppResizeGestureWorkspaceTransaction::_finishWithCompletionType(int completionType)
{
    HTSystemGestureWorkspaceTransaction::_finishWithCompletionType(completionType);
    // The milestone goes last, after the base class has recorded the finish.
    removeMilestone(kTrackingGestureMilestone);
}

void HTAppResizeGestureWorkspaceTransaction::systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // States that arrive before the transaction runs or after it ends are dropped. _begin calls
    // this itself to catch up on a drag that has already left its tracking states.
    if (!isRunning())
        return;
    if (auto resize = std::dynamic_pointer_cast<HTSceneResizeSnakebiteGestureRecognizer>(recognizer))
        _resizeGestureDidUpdate(resize);
}

void HTAppResizeGestureWorkspaceTransaction::_resizeGestureDidUpdate(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    // Once an overlay dismissal is finishing the gesture, further touches must not restart or move
    // the interface.
    if (finishingWithOverlaySideAppDismissal_)
        return;
    switch (recognizer->state()) {
    case PWGestureRecognizerState::Began:
        _restartResizeUIWithGestureRecognizer(recognizer);
        break;
    case PWGestureRecognizerState::Changed:
        // The first two points of travel move nothing, which leaves room for a tap. The
        // speculative check below doesn't depend on this distance.
        if (recognizer->absoluteDistanceTraveled() > 2)
            _updateResizeUIFromGestureRecognizer(recognizer);
        if (_isResizeGestureInSpeculativeResizeRegionForLocation(recognizer->dividerPosition()) && !hasResizedSpeculatively_)
            _beginSpeculativeResizeIfAppropriate();
        break;
    // All three endings share one path, and the state is passed along so that a cancelled drag can
    // be told from a completed one.
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Cancelled:
    case PWGestureRecognizerState::Failed:
        _resizeGestureFinishedWithStateDividerPositionVelocityAbsoluteDistanceTraveledDirectionalDistanceTraveledNumberOfTouches(
            static_cast<int>(recognizer->state()), recognizer->dividerPosition(), recognizer->velocity(),
            recognizer->absoluteDistanceTraveled(), recognizer->distanceTraveledFromInitialLocation(),
            static_cast<unsigned>(recognizer->numberOfTouches()));
        break;
    default:
        break;
    }
}

// Restarting the resize interface.

void HTAppResizeGestureWorkspaceTransaction::_restartResizeUIWithGestureRecognizer(
    const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    // Replaces the resize interface for a new or changed touch. What is needed from the old
    // manager is read first, then the mode and timers are chosen, then the new manager is shown,
    // and the old one is cancelled at the end. It also runs from _begin and from the tap timer, so
    // it has to cope with a null recognizer and with no old manager.
    ++currentGestureIdentifier_;
    const auto old = resizeUIManager_;
    const unsigned oldRoles = old ? old->affectedLayoutRoles() : 0;
    _invalidateTimers();
    // Has to be set before the slide-off branch below, which reads it to decide whether a full
    // resize is possible.
    lastGestureWasFullResizeGesture_ = recognizer && recognizer->beganTrackingNearDivider();
    for (const auto& controller : layoutViewController_->layoutElementControllers())
        if (auto view = controller->containerView())
            view->willBeginResize();

    const bool pinned = _sideStyle() == HTSideAppPresentationStylePinned;
    const std::size_t touches = recognizer ? recognizer->numberOfTouches() : 0;
    // False just when the old interface had finished showing a full resize. In that case the new
    // one needn't wait before obscuring the apps.
    const bool wasWaiting = !old || old->waitingToObscureAppsDuringShowing() || old->isShowingResizeUI() || oldRoles != kAllMainRoles;
    // Saved now because the branches below overwrite the flag, while the new manager's recoil
    // setting depends on the previous mode.
    const bool wasSlidingOff = slidingOffOverlaySideApp_;
    unsigned roles = kAllMainRoles;
    bool waitToObscure = false;
    std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weak = weakSelf();
    if (pinned) {
        slidingOffOverlaySideApp_ = false;
    } else {
        slidingOffOverlaySideApp_ = true;
        const bool fullResizePossible =
            _primaryHasAttributes(HTLayoutElementAttributeMosaicCapable | HTLayoutElementAttributeDynamicResizing) && _pinningEnabled() &&
            lastGestureWasFullResizeGesture_;
        // Holding a single finger still for half a second starts the recoil that announces
        // pinning. A side switcher is excluded. The block holds the transaction weakly, so a
        // pending timer doesn't keep it alive.
        if (fullResizePossible && !_sideIsSideSwitcher() && touches == 1)
            longPressPinTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kLongPressPinDelay, false, [weak](FNTimer&) {
                if (auto transaction = weak.lock())
                    transaction->_longPressPinTimerDidFire();
            });
        // An overlay that can't be resized fully affects no roles at all, so its interface just
        // follows the slide.
        roles = fullResizePossible ? kAllMainRoles : 0;
        waitToObscure = wasWaiting;
    }
    bool keep = false;
    // This window separates a tap from the start of a drag. It applies to one finger on a narrow
    // side app, and needs a recorded first touch, since a timestamp of 0 means there is none.
    if (touches == 1 && _sideWidth() == HTSideAppPresentationWidthNarrow && recognizer && recognizer->initialSingleTouchTimestamp() != 0 &&
        wasWaiting) {
        const double elapsed = FNClock::current().uptime() - recognizer->initialSingleTouchTimestamp();
        if (elapsed < kPinUnpinTapInterval) {
            // The timer gets what is left of the window: a first touch 0.1 seconds ago leaves
            // 0.15. After 0.25 seconds or more no timer is made.
            pinUnpinTapTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kPinUnpinTapInterval - elapsed, false, [weak](FNTimer&) {
                if (auto transaction = weak.lock())
                    transaction->_pinUnpinTapTimerDidFire();
            });
            waitToObscure = true;
            // A visible slide-off interface is kept as it is while the finger has moved less than
            // two points, so touching again doesn't tear it down and rebuild it.
            keep = old && oldRoles != kAllMainRoles && old->isShowingResizeUIOrAlreadyVisible() && recognizer->absoluteDistanceTraveled() < 2;
        }
    }
    const auto factory = resizeGestureZoomAnimationFactory();
    if (auto wallpaper = HTWallpaperController::sharedInstance())
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(kResizeWallpaperStyle, kResizeWallpaperPriority,
                                                                              HTFWallpaperVariantHomeScreen, factory);
    // The old manager loses its delegate first, so late callbacks from it can't be taken for the
    // new one's. The new manager gets its roles and delegate before it is shown, since showing can
    // ask this transaction for cached views.
    if (!keep) {
        if (old)
            old->setDelegate(nullptr);
        auto manager = std::make_shared<HTMainDisplaySceneLayoutResizeUIManager>(layoutViewController_);
        // The first interface of a gesture delays its recoil; a later one does so if it replaces a
        // slide-off.
        manager->setDelaysRecoilUntilAppsAreObscured(old ? wasSlidingOff : true);
        manager->setAffectedLayoutRolesAnimated(roles, false);
        manager->setDelegate(self());
        resizeUIManager_ = manager;
        manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(waitToObscure, factory, nullptr);
    }
    // Sliding off may have dimmed the apps; once the side is pinned, that dimming has to fade out
    // again.
    if (pinned && old) {
        auto primary = _primaryView();
        auto side = _sideView();
        GWUIAnimationFactory::animateWithFactoryActions(factory, [primary, side] {
            if (primary)
                primary->setDimmingLevel(0);
            if (side)
                side->setDimmingLevel(0);
        });
    }
    // Cancelled after the replacement is showing, and without animation. A kept manager must not
    // be cancelled, as it is still the current one.
    if (!keep && old)
        old->cancelWithAnimationFactory(nullptr);
}

// Timers.

void HTAppResizeGestureWorkspaceTransaction::_longPressPinTimerDidFire()
{
    // The timer fires once, so the member is dropped to keep _invalidateTimers from touching a
    // spent timer.
    longPressPinTimer_ = nullptr;
    if (resizeUIManager_)
        resizeUIManager_->beginRecoilingWithAnimationFactory(resizeGestureZoomAnimationFactory());
}

void HTAppResizeGestureWorkspaceTransaction::_pinUnpinTapTimerDidFire()
{
    // The timer is invalidated as well as dropped, because movement can call this before the timer
    // is due.
    if (pinUnpinTapTimer_) {
        pinUnpinTapTimer_->invalidate();
        pinUnpinTapTimer_ = nullptr;
    }
    if (!resizeUIManager_)
        return;
    // A full resize is already up, so no restart is needed. If the side is pinned and the
    // interface is still waiting, the wait ends now and the apps are obscured.
    if (resizeUIManager_->affectedLayoutRoles() == kAllMainRoles) {
        if (_sideStyle() == HTSideAppPresentationStylePinned && resizeUIManager_->isShowingResizeUI() &&
            resizeUIManager_->waitingToObscureAppsDuringShowing())
            resizeUIManager_->obscureAppsDuringShowingWithAnimationFactory(resizeGestureZoomAnimationFactory());
        return;
    }
    // Up to here the interface was a slide-off, so it is rebuilt from the current state of the
    // recognizer and the layout.
    _restartResizeUIWithGestureRecognizer(resizeGestureRecognizer());
}

void HTAppResizeGestureWorkspaceTransaction::_invalidateTimers()
{
    // Invalidating before dropping makes sure the run loop's copy can't fire later. With both
    // members null this does nothing, so it can be called freely.
    if (longPressPinTimer_) {
        longPressPinTimer_->invalidate();
        longPressPinTimer_ = nullptr;
    }
    if (pinUnpinTapTimer_) {
        pinUnpinTapTimer_->invalidate();
        pinUnpinTapTimer_ = nullptr;
    }
}

// Following the finger.

void HTAppResizeGestureWorkspaceTransaction::_updateResizeUIFromGestureRecognizer(
    const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    // An overlay drag starts as a slide-off and turns into a full resize once the finger has gone
    // far enough inward. The change is one way: the flag stays false until the next restart.
    if (slidingOffOverlaySideApp_) {
        auto mosaic = mosaicSettings();
        const double threshold = mosaic ? mosaic->slideOffResizeThreshold() : 20;
        const double distance = recognizer->distanceTraveledFromInitialLocation();
        const int edge = layoutViewController_->anchorEdgeForSideLayoutRole();
        // Inward is away from the side's own edge, so the sign depends on the edge. For a side on
        // edge 2 with a threshold of 20, a distance of -25 is inward and 25 is not. An edge
        // outside 0 to 3 counts as inward whatever the distance.
        const bool inward = ((edge == 0 || edge == 1) && distance > threshold) || ((edge == 2 || edge == 3) && distance < -threshold) ||
                            edge < 0 || edge > 3;
        if (inward && _canTransitionIntoFullResizeWithLayoutState(_layoutState())) {
            // Sliding off dims the primary, and the full resize doesn't, so the dimming is faded
            // out at the change.
            auto primary = _primaryView();
            GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(0.3), [primary] {
                if (primary)
                    primary->setDimmingLevel(0);
            });
            slidingOffOverlaySideApp_ = false;
            _updateFullResizeUIFromGestureRecognizer(recognizer);
        } else {
            _updateSlideOffUIFromGestureRecognizer(recognizer);
        }
    } else {
        _updateFullResizeUIFromGestureRecognizer(recognizer);
    }
    // Movement means this is no tap, so the timer's work is done at once. The local copy is needed
    // because the call clears the member.
    if (pinUnpinTapTimer_) {
        auto timer = pinUnpinTapTimer_;
        _pinUnpinTapTimerDidFire();
        timer->invalidate();
    }
    // Has to come after the early tap handling, which may restart the interface and set new
    // timers. It also stops the long press, since a moving finger isn't holding still.
    _invalidateTimers();
}

void HTAppResizeGestureWorkspaceTransaction::_updateFullResizeUIFromGestureRecognizer(
    const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    const double p = recognizer->dividerPosition();
    const unsigned region = _resizeGestureRegionForLocation(p);
    auto primary = _primaryView();
    auto side = _sideView();
    double grabber = 0;
    // Until the manager starts constructing its views the apps are moved with transforms, which
    // leave their layout alone; from then on they get real frames. The comparison relies on the
    // numeric order of the manager's states.
    if (!resizeUIManager_ || resizeUIManager_->state() < HTMainDisplaySceneLayoutResizeUIStateConstructingViews) {
        FNAffineTransform primaryTransform, sideTransform;
        _getPrimaryAppTransformSideAppTransformGrabberHorizontalOffsetForResizeGestureRegionLocationAllowRubberbanding(
            &primaryTransform, &sideTransform, &grabber, region, p, true);
        if (primary)
            primary->setTransform(primaryTransform);
        if (side)
            side->setTransform(sideTransform);
    } else {
        FNRect primaryFrame, sideFrame;
        _getPrimaryAppFrameSideAppFrameGrabberHorizontalOffsetForResizeGestureLocationRegionAllowRubberbanding(
            &primaryFrame, &sideFrame, &grabber, p, region, true);
        if (primary) {
            // The transform is reset before the frame is set, because a frame assigned to a view
            // that is still scaled wouldn't give the intended size.
            primary->setTransform(FNAffineTransform::identity());
            primary->setFrame(primaryFrame);
        }
        if (side) {
            side->setTransform(FNAffineTransform::identity());
            side->setFrame(sideFrame);
        }
    }
    if (side)
        side->setPinResizeGrabberHorizontalOffset(grabber);
    // Alpha and grabber animate on a change of region, not on every movement, so a finger resting
    // inside one region doesn't keep restarting the animation.
    if (region != lastResizeGestureRegion_) {
        GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(0.25), [primary, side, region] {
            const bool suspendsPrimary = region == HTAppResizeGestureRegionWillSuspendPrimary;
            const bool suspendsSide = region == HTAppResizeGestureRegionWillSuspendSide;
            if (primary)
                primary->setLayoutElementViewAlpha(suspendsPrimary ? 0.4 : 1.0);
            if (side) {
                side->setLayoutElementViewAlpha(suspendsSide ? 0.4 : 1.0);
                // The grabber fades when either app is about to be suspended, though just the app
                // concerned is faded itself.
                if (suspendsPrimary || suspendsSide)
                    side->setWantsPinResizeGrabberWithPercent(true, 0.4);
                else
                    side->setWantsPinResizeGrabber(true);
            }
        });
        lastResizeGestureRegion_ = region;
    }
    // An interface still waiting to obscure the apps stops waiting once the finger is more than 20
    // points from its start, in either direction.
    if (resizeUIManager_ && resizeUIManager_->waitingToObscureAppsDuringShowing() && resizeUIManager_->isShowingResizeUI() &&
        std::fabs(recognizer->distanceTraveledFromInitialLocation()) > 20)
        resizeUIManager_->obscureAppsDuringShowingWithAnimationFactory(resizeGestureZoomAnimationFactory());
}

void HTAppResizeGestureWorkspaceTransaction::_updateSlideOffUIFromGestureRecognizer(
    const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    if (recognizer->state() != PWGestureRecognizerState::Changed)
        return;
    const double x = recognizer->interfaceOrientedLocationInView(recognizer->view()).x;
    // Measured from the far end of the layout width: a finger at 900 on a width of 1000 gives 100.
    const double distance = layoutViewController_->coordinateSpace()->bounds().size.width - x;
    _updateSlideOffUIWithDistanceGestureRecognizer(distance, recognizer);
}

void HTAppResizeGestureWorkspaceTransaction::_updateSlideOffUIWithDistanceGestureRecognizer(
    double distance, const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    double p = recognizer->dividerPosition();
    // The region is taken from the finger's real position, before the clamp below changes it.
    const unsigned region = _resizeGestureRegionForLocation(p);
    const bool canFullResize = _canTransitionIntoFullResizeWithLayoutState(_layoutState());
    // Without a full resize the side may slide out but not widen, so the divider is held at the
    // narrow position or beyond. With narrow at 0.7, a position of 0.6 becomes 0.7 and 0.8 stays.
    if (!canFullResize)
        p = std::max(p, layoutViewController_->_normalizedNarrowAppLocation());
    FNRect sideFrame;
    _getPrimaryAppFrameSideAppFrameGrabberHorizontalOffsetForResizeGestureLocationRegionAllowRubberbanding(nullptr, &sideFrame, nullptr, p,
                                                                                                          region, canFullResize);
    if (auto side = _sideView())
        side->setFrame(sideFrame);
    const double width = layoutViewController_->_layoutWidthForLayoutRoleInLayoutState(HTLayoutRoleSide, _layoutState());
    // Dimming fades as the side leaves: 150 points of a 300 point side give 0.5. The clamp covers
    // a finger further in than the side is wide, and a width of zero gives no dimming instead of a
    // division by zero.
    const double percent = width > 0 ? std::clamp(distance / width, 0.0, 1.0) : 0.0;
    if (auto primary = _primaryView())
        primary->setDimmingLevelWithPercent(1, percent);
    if (auto breadcrumb = layoutViewController_->breadcrumbLayoutElementController())
        if (auto view = breadcrumb->containerView())
            view->setDimmingLevelWithPercent(2, percent);
}

// Child transactions.

void HTAppResizeGestureWorkspaceTransaction::_beginSpeculativeResizeIfAppropriate()
{
    // Starts the switch to the other side width while the finger is still down. It happens at most
    // once per transaction, never alongside another child, and not for an overlay, which has no
    // pinned width to change.
    if (hasResizedSpeculatively_ || currentWorkspaceTransaction_ || !layoutViewController_->_canResizeToHalfScreen() ||
        _sideStyle() == HTSideAppPresentationStyleOverlay)
        return;
    const HTSideAppPresentationWidth width =
        _sideWidth() == HTSideAppPresentationWidthHalfScreen ? HTSideAppPresentationWidthNarrow : HTSideAppPresentationWidthHalfScreen;
    auto state = _layoutState();
    auto context = state ? state->transitionContextForResizingSideAppToWidth(width) : nullptr;
    // Giving up here leaves hasResizedSpeculatively_ false, so a later movement within the region
    // tries again.
    if (context && _contextShowsAnEndedApplication(*context))
        return;
    auto child = context ? _transactionForExecutingApplicationTransitionContextEventLabel(context, "SpeculativeResize") : nullptr;
    if (!child)
        return;
    // The first flag lasts as long as the child and is cleared by its completion block; the second
    // stays set, which is what prevents another speculative resize.
    resizingSpeculatively_ = true;
    hasResizedSpeculatively_ = true;
    std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weak = weakSelf();
    // Captured weakly because this transaction holds the child, and a strong capture would have
    // the two keep each other alive.
    child->setCompletionBlock([weak] {
        if (auto transaction = weak.lock())
            transaction->resizingSpeculatively_ = false;
    });
    _addChildWorkspaceTransaction(child);
    _addAuditHistoryAndDebugLogWithFormat("Began speculative resize to width: %@", HTSideAppPresentationWidthDescription(width).value_or(""));
}

bool HTAppResizeGestureWorkspaceTransaction::_contextShowsAnEndedApplication(const HTWorkspaceApplicationTransitionContext& context)
{
    const auto applications = context.applications();
    // Entities without an application are passed over, and a context with none at all gives false.
    return std::any_of(applications.begin(), applications.end(), [](const auto& entity) {
        const auto& application = entity->application();
        return application && !application->isRunning();
    });
}

std::shared_ptr<HTMainWorkspaceTransaction> HTAppResizeGestureWorkspaceTransaction::_transactionForExecutingApplicationTransitionContextEventLabel(
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context, const std::string& label)
{
    auto workspace = transitionRequest()->workspace();
    if (!workspace)
        return nullptr;
    auto request = workspace->createRequestWithOptions(0);
    auto mainRequest = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    auto ownRequest = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(transitionRequest());
    // The child request carries the source of the request that started the gesture, where both are
    // main workspace requests.
    if (mainRequest && ownRequest)
        mainRequest->setSource(ownRequest->source());
    request->setApplicationContext(context);
    if (!label.empty())
        request->setEventLabel(label);
    // Null if the workspace produces nothing or another kind of transaction; the caller treats
    // that as nothing to run.
    return std::dynamic_pointer_cast<HTMainWorkspaceTransaction>(workspace->transactionForTransitionRequest(request));
}

void HTAppResizeGestureWorkspaceTransaction::_addChildWorkspaceTransaction(const std::shared_ptr<HTMainWorkspaceTransaction>& child)
{
    // One child at a time, since there is a single pointer and a single queue of blocks for it.
    FN_ASSERT(!currentWorkspaceTransaction_, "Already running a workspace transaction!");
    // Set before the child is added: if the child were to finish during that call,
    // _childTransactionDidComplete would have to recognise it. The start time is uptime, so clock
    // changes don't affect it.
    currentWorkspaceTransaction_ = child;
    currentWorkspaceTransactionStartDate_ = FNClock::current().uptime();
    addChildTransaction(child);
}

void HTAppResizeGestureWorkspaceTransaction::_performWhenCurrentWorkspaceTransactionCompletesUsingBlock(Block block)
{
    // With no child running the block is called before this returns, so callers can't count on it
    // being deferred.
    if (currentWorkspaceTransaction_)
        transactionCompletionBlocks_.push_back(std::move(block));
    else
        block();
}

void HTAppResizeGestureWorkspaceTransaction::_performWhenCurrentFinalActionCompletesUsingBlock(Block block)
{
    // Same pattern as above, but tied to the final action and with its own queue.
    if (performingFinalAction_)
        finalActionCompletionBlocks_.push_back(std::move(block));
    else
        block();
}

// Dismissal.

void HTAppResizeGestureWorkspaceTransaction::_dismissResizeUIAnimated(bool animated)
{
    // Timers stop even if the interface can't be dismissed, so none of them can restart it or
    // begin a recoil during or after this call.
    _invalidateTimers();
    if (!resizeUIManager_ || !resizeUIManager_->canDismissResizeUI())
        return;
    const auto factory = animated ? resizeGestureZoomAnimationFactory() : nullptr;
    // The copy lets the handler see whether this manager is still the current one when the
    // animation ends.
    const auto manager = resizeUIManager_;
    std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weak = weakSelf();
    manager->dismissResizeUIWithAnimationFactoryCompletionHandler(factory, [weak, manager, factory] {
        auto transaction = weak.lock();
        // If a restart has put another manager in place meanwhile, the gesture goes on, and this
        // dismissal must neither finish the transaction nor remove the wallpaper style.
        if (!transaction || transaction->resizeUIManager_ != manager)
            return;
        manager->setDelegate(nullptr);
        // Cleared before finishing, so that _didComplete finds no interface and doesn't dismiss a
        // second time.
        transaction->resizeUIManager_ = nullptr;
        transaction->finishWithCompletionType(1);
        if (auto wallpaper = HTWallpaperController::sharedInstance())
            wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kResizeWallpaperPriority, HTFWallpaperVariantHomeScreen, factory);
    });
}

// The resize interface's caches.

std::shared_ptr<PWView> HTAppResizeGestureWorkspaceTransaction::resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
    HTMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    // The key is built from the controller's present size, so a resized controller misses and gets
    // a new snapshot. The cache belongs to the transaction and so survives the manager being
    // replaced by a restart.
    auto found = cachedSnapshotViews_.find(HTAppResizeElementControllerCacheKey(controller));
    return found == cachedSnapshotViews_.end() ? nullptr : found->second;
}

void HTAppResizeGestureWorkspaceTransaction::resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
    HTMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<PWView>& view, const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    // A second view for the same controller and size replaces the first.
    cachedSnapshotViews_[HTAppResizeElementControllerCacheKey(controller)] = view;
}

std::shared_ptr<HTAppResizingPlaceholderView>
HTAppResizeGestureWorkspaceTransaction::resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
    HTMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    // Placeholders use the same kind of key but their own cache, so a controller can have both a
    // snapshot and a placeholder at one size.
    auto found = cachedPlaceholderViews_.find(HTAppResizeElementControllerCacheKey(controller));
    return found == cachedPlaceholderViews_.end() ? nullptr : found->second;
}

void HTAppResizeGestureWorkspaceTransaction::resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
    HTMainDisplaySceneLayoutResizeUIManager&, const std::shared_ptr<HTAppResizingPlaceholderView>& view,
    const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    // Stored under the size the controller has now, so it is found again as long as that size
    // doesn't change.
    cachedPlaceholderViews_[HTAppResizeElementControllerCacheKey(controller)] = view;
}
