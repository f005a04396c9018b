/*
 * Hosts every floating video in one shared window, made when the first video arrives and dropped
 * when the last one leaves. The service's delegate calls add and remove containers under the
 * window's root. Lock, alert, control centre, assistant and switcher events lead to two
 * recalculations: whether the window shows, which needs an empty set of hidden reasons, and the
 * level it sits at. The margin and the lock's hidden reason outlive the window and are applied
 * again to the next one. startObserving has to follow construction, once a shared_ptr owns the
 * controller.
 */
#include "layout/HTPIPController.h"

#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "device/HTMediaController.h"
#include "core/Hearth.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNValue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTPIPContainerViewController.h"
#include "layout/HTPIPTouchIgnoringViewController.h"
#include "layout/HTPIPTouchIgnoringWindow.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "overlook/OLPictureInPictureApplication.h"
#include "overlook/OLPictureInPictureViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Construction and registration are two steps because startObserving calls shared_from_this, which
// has no owner to hand out while the constructor is still running.
FNProcessWide<HTPIPController>& sharedStorage()
{
    static FNProcessWide<HTPIPController> shared([] {
        auto controller = std::shared_ptr<HTPIPController>(new HTPIPController());
        controller->startObserving();
        return controller;
    });
    return shared;
}

constexpr double kVisibilityAnimationDuration = 0.2;

} // namespace

bool HTPIPController::isPictureInPictureSupported()
{
    static FNProcessFact<bool> supported([] { return OLPictureInPictureController::isPictureInPictureSupported(); });
    return supported.get();
}

// Support is tested first, so the preference is not looked up where floating video is unsupported.
// Unlike the support answer, the preference is asked for on each call.
bool HTPIPController::isAutoPictureInPictureSupported()
{
    return isPictureInPictureSupported() && HTDefaults::localDefaults()->pipDefaults()->allowAutoPIP();
}

std::shared_ptr<HTPIPController> HTPIPController::sharedInstance()
{
    return sharedStorage().get();
}

std::shared_ptr<HTPIPController> HTPIPController::sharedInstanceIfExists()
{
    return sharedStorage().getIfMade();
}

HTPIPController::HTPIPController() : platform_(OLPictureInPictureController::make()) {}

HTPIPController::~HTPIPController()
{
    // The IfExists forms keep teardown from creating a controller merely to unregister from it.
    // The plain pointer is passed because shared_from_this no longer works inside a destructor.
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        controlCenter->removeObserver(this);
    if (auto assistant = HTAssistantController::sharedInstanceIfExists())
        assistant->removeObserver(this);
}

namespace {

// The floating window is the main thread's: a call from elsewhere is logged, and goes on.
void noteIfOffTheMainThread(const char* method)
{
    if (!FNIsMainThread())
        FNLog("%@ needs to be invoked on the main thread!", std::string(method));
}

} // namespace

void HTPIPController::startObserving()
{
    auto me = self();
    platform_->setDelegate(me);
    HTControlCenterController::sharedInstance()->addObserver(me);
    auto center = FNNotificationCenter::defaultCenter();
    // The blocks capture the controller weakly and lock it on each call: a strong capture would
    // let a registration keep the controller alive, and a notification arriving after it has gone
    // does nothing.
    std::weak_ptr<HTPIPController> weakSelf = me;
    observations_.push_back(center->addObserverForName(HTAggregateLockStateDidChangeNotification, nullptr, nullptr,
                                                       [weakSelf](const auto& notification) {
                                                           if (auto self = weakSelf.lock())
                                                               self->_lockStateDidChange(notification->userInfo());
                                                       }));
    observations_.push_back(center->addObserverForName("HTAppSwitcherQuitAppNotification", nullptr, nullptr,
                                                       [weakSelf](const auto& notification) {
                                                           if (auto self = weakSelf.lock())
                                                               self->_appSwitcherWillQuitApp(notification->userInfo());
                                                       }));
    // Where only part of split screen is offered, a floating video that plays sound keeps no side
    // application beside it.
    if (auto platform = HTPlatformController::sharedInstance(); platform && platform->isMosaicDevice() && !platform->supportsAllMosaicFeatures())
        observations_.push_back(center->addObserverForNames(
            {HTMediaNowPlayingAppChangedNotification, HTMediaNowPlayingChangedNotification}, nullptr, nullptr,
            [weakSelf](const auto&) {
                if (auto self = weakSelf.lock())
                    self->_nowPlayingStateChangedForPartialMosaicDevice();
            }));
    HTAlertItemsController::sharedInstance()->addObserver(me);
    if (auto alerts = HTWorkspaceAlertManager())
        alerts->addObserver(me);
    HTAssistantController::sharedInstance()->addObserver(me);
}

void HTPIPController::_nowPlayingStateChangedForPartialMosaicDevice()
{
    auto media = HTMediaController::sharedInstance();
    auto playing = media && media->isPlaying() ? media->nowPlayingApplication() : nullptr;
    auto floating = platform_->isPictureInPictureActive() ? platform_->activePictureInPictureApplication() : nullptr;
    // Matched by process: paused media, sound from another application or an inactive floating
    // video leaves the side application where it is.
    if (!playing || !floating || playing->pid() != floating->processIdentifier())
        return;
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                // Putting the deactivating entity in the side role is how the request asks for
                // that role to be emptied; the other roles are not touched here.
                context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
            });
        },
        [](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            // The validator answers true only if the layout before the transition had a side
            // application, so repeated now-playing notifications do not force a transition with
            // nothing to close. A request without an application context is turned down too.
            auto context = request->applicationContext();
            auto previous = context ? context->previousLayoutState() : nullptr;
            return previous && previous->layoutContainsRole(HTLayoutRoleSide);
        });
}

void HTPIPController::setPictureInPictureWindowHiddenWithReason(bool hidden, const std::string& reason)
{
    // Reasons form a set, so adding one twice or removing one that is absent returns early. The
    // window is touched only when the set goes between empty and not empty: with A added, then B,
    // then A removed, then B removed, the first call hides the window, the middle two change
    // nothing visible and the last shows it.
    const bool wasEmpty = hiddenReasons_.empty();
    if (hidden ? !hiddenReasons_.insert(reason).second : hiddenReasons_.erase(reason) == 0)
        return;
    if (wasEmpty != hiddenReasons_.empty())
        _managePictureInPictureWindowVisibilityAnimated(true);
}

bool HTPIPController::isPictureInPictureWindowVisible() const
{
    return window_ && hiddenReasons_.empty();
}

void HTPIPController::setPictureInPictureWindowMarginAnimationDurationAnimationOptions(const FNEdgeInsets& margin,
                                                                                       double duration, unsigned options)
{
    // The margins are kept as 32-bit floats, so equal means equal at that precision.
    auto asFloats = [](const FNEdgeInsets& insets) {
        return FNEdgeInsets{float(insets.top), float(insets.left), float(insets.bottom), float(insets.right)};
    };
    // The new margin is rounded before it is compared. A margin of 0.1 is kept as about
    // 0.1000000015, so comparing the unrounded value would see a change on every call and start
    // the animation again.
    const auto kept = asFloats(margin);
    if (kept == margin_)
        return;
    // Stored even when there is no window; a container made later takes it on creation, without
    // animation.
    margin_ = kept;
    if (!window_)
        return;
    for (const auto& container : hostedContainers())
        container->setContentViewPaddingAnimationDurationAnimationOptions(margin_, duration, options);
}

// Null when the service lists no application with that process identifier; both callers pass that
// result straight on to the service.
std::shared_ptr<OLPictureInPictureApplication> HTPIPController::applicationWithProcessIdentifier(int pid) const
{
    for (const auto& application : platform_->pictureInPictureApplications())
        if (application->processIdentifier() == pid)
            return application;
    return nullptr;
}

bool HTPIPController::shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(int pid)
{
    return platform_->shouldStartPictureInPictureForApplicationEnteringBackground(applicationWithProcessIdentifier(pid));
}

void HTPIPController::startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
    int pid, bool animated, StartCompletion completion)
{
    // The wrapper lets callers pass an empty completion, since calling an empty std::function
    // throws.
    platform_->startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
        applicationWithProcessIdentifier(pid), animated, [completion = std::move(completion)](bool success, std::optional<FNError> error) {
            if (completion)
                completion(success, std::move(error));
        });
}

void HTPIPController::pictureInPictureInterruptionBegan()
{
    // exchange sets the flag and returns its old value in one step, so a second begin before an
    // end stops here. The end below mirrors it and stops when nothing had begun.
    if (std::exchange(interrupted_, true))
        return;
    platform_->pictureInPictureInterruptionBegan();
}

void HTPIPController::pictureInPictureInterruptionEnded()
{
    if (!std::exchange(interrupted_, false))
        return;
    platform_->pictureInPictureInterruptionEnded();
}

bool HTPIPController::_pointInside(FNPoint point) const
{
    if (!window_)
        return false;
    const auto frame = window_->bounds();
    // Only x is pulled into the window, to its last whole point: with bounds from 0 and a width of
    // 390, x = 400 becomes 389 and x = -5 becomes 0. A y outside the bounds stays outside. The
    // window reports no hit on itself, so true means that something inside it was hit.
    point.x = std::clamp(point.x, frame.origin.x, frame.origin.x + frame.size.width - 1);
    return window_->hitTestWithEvent(point, nullptr) != nullptr;
}

std::vector<std::shared_ptr<HTPIPContainerViewController>> HTPIPController::hostedContainers() const
{
    std::vector<std::shared_ptr<HTPIPContainerViewController>> containers;
    if (!window_ || !window_->rootViewController())
        return containers;
    // Built afresh from the root's children, so the child list is the one record of what is
    // hosted. Callers get a copy and may remove containers while looping over it.
    for (const auto& child : window_->rootViewController()->childViewControllers())
        if (auto container = std::dynamic_pointer_cast<HTPIPContainerViewController>(child))
            containers.push_back(container);
    return containers;
}

void HTPIPController::pictureInPictureControllerDidCreatePictureInPictureViewController(
    OLPictureInPictureController&, const std::shared_ptr<OLPictureInPictureViewController>& viewController)
{
    noteIfOffTheMainThread(__func__);
    // Comes first, because the lines below use the window's level and root without checking for
    // null.
    _createWindowAndRootViewControllerIfNeeded();
    auto container = HTPIPContainerViewController::withPictureInPictureViewController(viewController);
    // The container gets the current margin and level before it joins the hierarchy, as it was not
    // there for earlier changes to them.
    container->setContentViewPaddingAnimationDurationAnimationOptions(margin_, 0, 0);
    container->setDisplayLayoutElementLevel(static_cast<float>(window_->windowLevel()));
    auto root = window_->rootViewController();
    root->addChildViewController(container);
    root->view()->addSubview(container->view());
    container->didMoveToParentViewController(root);
    // Layout is forced now so that the root gives the container its full frame before it is told
    // that it appeared.
    root->view()->setNeedsLayout();
    root->view()->layoutIfNeeded();
    // Appearance is reported by hand, and not for a window that a kept reason, such as the lock's,
    // has already hidden.
    if (!window_->isHidden())
        container->viewDidAppear(false);
}

void HTPIPController::pictureInPictureControllerWillDestroyPictureInPictureViewController(
    OLPictureInPictureController&, const std::shared_ptr<OLPictureInPictureViewController>& viewController)
{
    noteIfOffTheMainThread(__func__);
    for (const auto& container : hostedContainers()) {
        if (container->pictureInPictureViewController() != viewController)
            continue;
        // Taken down in the reverse order of hosting: disappearance, notice of the null parent,
        // view, then child entry. The child entry has to be gone before the window check below,
        // which counts children.
        container->viewWillDisappear(false);
        container->willMoveToParentViewController(nullptr);
        container->viewIfLoaded()->removeFromSuperview();
        container->removeFromParentViewController();
    }
    _destroyWindowAndRootViewControllerIfPossible();
}

void HTPIPController::_createWindowAndRootViewControllerIfNeeded()
{
    noteIfOffTheMainThread(__func__);
    // A second video joins the existing window, so the orientation observer below is added once
    // per window.
    if (window_)
        return;
    auto hearth = Hearth::sharedApplicationIfExists();
    if (hearth)
        hearth->addActiveOrientationObserver(self());
    window_ = HTWindow::make<HTPIPTouchIgnoringWindow>(PWScreen::mainScreen(), "PIPWindow",
                                                        std::make_shared<HTPIPTouchIgnoringViewController>());
    window_->setHidden(false);
    window_->setOpaque(false);
    // Forced and without duration, so the new window starts in the current orientation instead of
    // turning into it. Orientation 1 is used when there is no Hearth instance.
    window_->setRotatableViewOrientationUpdateStatusBarDurationForce(hearth ? hearth->activeInterfaceOrientation() : 1, false,
                                                                      0, true);
    // Reasons may have been set while there was no window. The window was shown a few lines up, so
    // this hides it again at once if one remains.
    _managePictureInPictureWindowVisibilityAnimated(false);
    _managePictureInPictureWindowLevel();
}

void HTPIPController::_destroyWindowAndRootViewControllerIfPossible()
{
    noteIfOffTheMainThread(__func__);
    // The window stays as long as any child is left, so ending one of two floating videos does not
    // take the other's window away.
    if (!window_ || !window_->rootViewController()->childViewControllers().empty())
        return;
    // Hidden before it is released because a fade still under way holds its own reference and
    // would otherwise keep the window on screen.
    window_->setHidden(true);
    window_ = nullptr;
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->removeActiveOrientationObserver(self());
    // The lock's hiding lasts until its interruption ends, past this window: a video floated
    // again before then comes up hidden.
    const bool lockHides = hiddenReasons_.contains(HTLockScreenPictureInPictureHiddenReason);
    hiddenReasons_.clear();
    if (lockHides)
        hiddenReasons_.insert(HTLockScreenPictureInPictureHiddenReason);
}

void HTPIPController::_managePictureInPictureWindowVisibilityAnimated(bool animated)
{
    if (!window_)
        return;
    const bool visible = hiddenReasons_.empty();
    // Showing has to clear the hidden flag before the fade, or the alpha would change unseen.
    // Hiding sets the flag in finish, after the fade out.
    if (visible)
        window_->setHidden(false);
    std::weak_ptr<HTPIPController> weakSelf = self();
    auto window = window_;
    auto apply = [window, visible] { window->setAlphaAndObeyBecauseIAmTheWindowManager(visible ? 1 : 0); };
    auto finish = [weakSelf, window](bool) {
        // State is read again when the fade ends, not taken from its start. If the last reason was
        // removed during the 0.2 seconds, the window stays shown, and a window replaced in the
        // meantime is left alone.
        auto self = weakSelf.lock();
        if (self && self->window_ == window && !self->hiddenReasons_.empty())
            window->setHidden(true);
    };
    if (animated) {
        PWView::animateWithDurationAnimationsCompletion(kVisibilityAnimationDuration, apply, finish);
    } else {
        apply();
        finish(true);
    }
}

void HTPIPController::_managePictureInPictureWindowLevel()
{
    if (!window_)
        return;
    const double lockScreen = PWHearthLockScreenWindowLevel;
    auto alertItems = HTAlertItemsController::sharedInstanceIfExists();
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    const bool assistantShows = HTAssistantController::isAssistantViewVisible(1);
    double level = lockScreen + 5;
    // The first match wins. A full-screen alert puts the video just below the lock screen level,
    // whatever else shows. A visible alert item comes before control centre, so with both up the
    // level is PWWindowLevelAlert + 10. A visible notification centre rules out the alert item
    // case, and a visible assistant rules out both that and the control centre case, leaving the
    // default of lock screen + 5.
    if (HTWorkspaceActiveAlert())
        level = lockScreen - 1;
    else if (alertItems && alertItems->hasVisibleAlert() && !(notificationCenter && notificationCenter->isVisible()) &&
             !assistantShows)
        level = PWWindowLevelAlert + 10;
    else if (controlCenter && controlCenter->isPresented() && !assistantShows)
        level = lockScreen + 7 + 1;
    window_->setWindowLevel(level);
    // Each container keeps its own copy of the level for its display layout element, so it has to
    // follow the window's.
    for (const auto& container : hostedContainers())
        container->setDisplayLayoutElementLevel(static_cast<float>(level));
}

void HTPIPController::_lockStateDidChange(const FNValue& userInfo)
{
    const auto& state = userInfo[HTAggregateLockStateKey];
    // Only a numeric state of 0 counts as cleared; a missing or non-numeric value does not. While
    // a full-screen alert is active the reason and the interruption both stay.
    if (state.isNumber() && state.integerValue() == 0 && !HTWorkspaceActiveAlert()) {
        setPictureInPictureWindowHiddenWithReason(false, HTLockScreenPictureInPictureHiddenReason);
        // An application brought up over the lock screen takes the lock screen away before the
        // lock state clears, so its transition ended nothing: the cleared lock ends the interruption.
        pictureInPictureInterruptionEnded();
    }
    // Runs for every lock change, including those that leave the hidden reason in place.
    _managePictureInPictureWindowLevel();
}

void HTPIPController::_appSwitcherWillQuitApp(const FNValue& userInfo)
{
    if (!window_)
        return;
    const auto& quit = userInfo["HTAppSwitcherQuitAppBundleIdentifierKey"];
    auto active = platform_->activePictureInPictureApplication();
    // Hides the video at once when its own application is being quit. This reason is cleared along
    // with the window, so it does not hide the next video.
    if (active && quit.isString() && quit.stringValue() == active->bundleIdentifier())
        setPictureInPictureWindowHiddenWithReason(true, HTHidePIPWindowForSwitcherAppExit);
}

void HTPIPController::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(int orientation,
                                                                                                          double duration, int)
{
    noteIfOffTheMainThread(__func__);
    // Turns with the interface over the same duration, unforced, unlike the setup of a new window.
    if (window_)
        window_->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, false, duration, false);
}
