/*
 * Slides the foreground application down the screen, fills the freed strip above it with blurred
 * wallpaper, and later slides everything back. Activation checks its conditions at once, then
 * builds the windows in a queued workspace event; dismissal is queued too, and both hold an event
 * queue lock until their animation completes. reachabilityWindow_ doubles as the state: it is set
 * while the slide is up and cleared last in the teardown. What is taken on the way in (orientation
 * override, wallpaper requirement, hosted scene) is given back on the way out.
 */
#include "workspace/HTMainWorkspace.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "device/HTOrientationLockManager.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "layout/HTSceneLayoutWindow.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// Passed to the scene hosting and to the wallpaper requirement, whose begin and end calls must use
// the same string to pair up.
constexpr const char* kReachabilityReason = "HTAppReachability";
constexpr const char* kOrientationLockReason = "HTWorkspaceReachabilityOrientationLockReason";

// Looked up afresh on each call, so the slide in and the slide back each use the settings in force
// at that moment.
std::shared_ptr<HTReachabilitySettings> reachabilitySettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
}

} // namespace

void HTMainWorkspace::handleReachabilityModeActivated()
{
    // A window that is still up, even one already sliding away, turns a new activation down, since
    // the members hold a single set of windows.
    if (reachabilityWindow_)
        return;
    const auto foreground = HTWorkspaceForegroundApplications();
    if (foreground.empty())
        return;
    const auto application = *foreground.begin();
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    // The manager stays active; its keep-alive ends it.
    if (!application->isReachabilitySupported() || HTUIController::sharedInstance()->isAppSwitcherShowing() ||
        (centre && centre->isVisible()))
        return;
    AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTMainWorkspace", 1);
    // Taken before the event is queued, so the override already stands while the activation waits
    // its turn. The completion in _disableReachabilityImmediately lifts it under the same reason.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kOrientationLockReason);
    AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.app." + application->bundleIdentifier(), 1);
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("Activate App Reachability", [weakSelf] {
        if (auto workspace = weakSelf.lock())
            workspace->_activateAppReachability();
    }));
}

void HTMainWorkspace::_activateAppReachability()
{
    // The animation's completion captures this lock and relinquishes it, so the queue is held
    // until the slide has finished, not just until this method returns.
    auto lock = SHWorkspaceEventQueueLock::initWithReason("Activate App Reachability");
    auto screen = PWScreen::mainScreen();
    const FNRect bounds = screen->_referenceBounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    // The share of the screen height to slide by. With a height of 800 and a factor of 0.4, the
    // application's window ends at y 320 with height 480 and the blur grows from 0 to 320, so the
    // two meet without a gap or an overlap.
    const double factor = reachabilitySettings()->yOffsetFactor();

    reachabilityWindow_ = std::make_shared<HTSecureWindow>(screen, "AppReachabilityWindow");
    reachabilityWindow_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    reachabilityWindow_->setHidden(false);
    auto sceneWindow = HTSceneManagerCoordinator::mainDisplaySceneManager()->window();
    // The scene window, live, slides down inside the reachability window and leaves its own place.
    reachabilityHostWrapper_ = HTWindowSelfHostWrapperShowingWindowLayers(sceneWindow, reachabilityWindow_, kReachabilityReason);
    // The scene gives up its own place only once its hosted view sits in the new window; with no
    // host view it stays where it was.
    if (reachabilityHostWrapper_ && reachabilityHostWrapper_->contextHostView()) {
        reachabilityWindow_->addSubview(reachabilityHostWrapper_->contextHostView());
        reachabilityHostWrapper_->leaveOwnPlaceWhileHosted();
    }
    // Must be set before the effect window's level, which is derived from it. For a scene window
    // at level 0 this one gets 1 and the effect window 0.
    reachabilityWindow_->setWindowLevel(sceneWindow->windowLevel() + 1);

    auto wallpaper = HTWallpaperController::sharedInstance();
    reachabilityEffectView_ = HTWallpaperEffectView::withWallpaperVariant(wallpaper->variant());
    reachabilityEffectView_->setStyle(14);
    reachabilityEffectWindow_ = std::make_shared<HTSecureWindow>(screen, "AppReachabilityEffectWindow");
    reachabilityEffectWindow_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    reachabilityEffectWindow_->setWindowLevel(reachabilityWindow_->windowLevel() - 1);
    reachabilityEffectWindow_->setHidden(false);
    // The blur stays as tall as the screen while its window starts at height 0; without clipping
    // it would show outside that window.
    reachabilityEffectWindow_->setClipsToBounds(true);
    // The blur takes its size from the window it joins: the whole screen, before the freed area
    // closes to nothing to open with the slide.
    reachabilityEffectWindow_->setFrame(bounds);
    reachabilityEffectView_->setFrame(reachabilityWindow_->bounds());
    reachabilityEffectWindow_->addSubview(reachabilityEffectView_);
    reachabilityEffectWindow_->setFrame(FNRect::make(0, 0, width, 0));

    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    auto tap = std::make_shared<PWTapGestureRecognizer>();
    tap->addTargetAction(self(), [weakSelf](const auto& recognizer) {
        if (auto workspace = weakSelf.lock())
            workspace->handleCancelReachabilityRecognizer(recognizer);
    });
    auto swipe = std::make_shared<PWSwipeGestureRecognizer>();
    swipe->setDirection(PWSwipeGestureRecognizerDirectionDown);
    swipe->addTargetAction(self(), [weakSelf](const auto& recognizer) {
        if (auto workspace = weakSelf.lock())
            workspace->handleRevealNotificationCenterGesture(recognizer);
    });
    // The tap waits until the swipe has failed, so a downward swipe reveals the notifications
    // without also counting as a dismissal.
    tap->requireGestureRecognizerToFail(swipe);
    reachabilityEffectView_->addGestureRecognizer(tap);
    reachabilityEffectView_->addGestureRecognizer(swipe);
    wallpaper->beginRequiringWithReason(kReachabilityReason);

    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        reachabilitySettings()->animationFactory(),
        [this, width, height, factor] {
            reachabilityWindow_->setFrame(FNRect::make(0, height * factor, width, height * (1 - factor)));
            reachabilityEffectWindow_->setFrame(FNRect::make(0, 0, width, height * factor));
        },
        [lock](bool) { lock->relinquish(); });
}

void HTMainWorkspace::handleReachabilityModeDeactivated()
{
    // Prepending puts the dismissal ahead of workspace events that are already waiting.
    _disableReachabilityImmediately(true);
}

void HTMainWorkspace::_disableReachabilityImmediately(bool prepend)
{
    if (!reachabilityWindow_) {
        // The home screen's own slide is the icon controller's.
        if (auto icons = HTIconController::sharedInstanceIfExists())
            icons->_disableReachabilityImmediately(prepend);
        return;
    }
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    auto event = SHWorkspaceEvent::eventWithNameHandler("Disable Workspace Reachability", [weakSelf] {
        auto workspace = weakSelf.lock();
        if (!workspace)
            return;
        auto lock = SHWorkspaceEventQueueLock::initWithReason("Disable Workspace Reachability");
        HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(workspace.get());
        workspace->_exitReachabilityModeWithCompletion([lock] {
            lock->relinquish();
            HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kOrientationLockReason);
        });
    });
    if (prepend)
        eventQueue()->executeOrPrependEvent(event);
    else
        eventQueue()->executeOrAppendEvent(event);
}

void HTMainWorkspace::_exitReachabilityModeWithCompletion(std::function<void()> completion)
{
    // Two dismissals can be queued, say one from a tap and one from the manager, and the second
    // then finds the window gone. It must still run the completion, or the queue lock and the
    // orientation override it took charge of would stay in force.
    if (!reachabilityWindow_) {
        if (completion)
            completion();
        return;
    }
    const FNRect bounds = PWScreen::mainScreen()->_referenceBounds();
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        reachabilitySettings()->animationFactory(),
        [this, bounds] {
            reachabilityWindow_->setFrame(FNRect::make(0, 0, bounds.size.width, bounds.size.height));
            reachabilityEffectWindow_->setFrame(FNRect::make(0, 0, bounds.size.width, 0));
        },
        [weakSelf, completion = std::move(completion)](bool) {
            // The teardown waits for the end of the animation because the hosted scene has to stay
            // visible on its way back up. The caller's completion runs even if the workspace has
            // gone by then.
            if (auto workspace = weakSelf.lock()) {
                if (workspace->reachabilityHostWrapper_)
                    workspace->reachabilityHostWrapper_->stopHosting();
                workspace->reachabilityHostWrapper_ = nullptr;
                HTWallpaperController::sharedInstance()->endRequiringWithReason(kReachabilityReason);
                workspace->reachabilityEffectWindow_->setHidden(true);
                workspace->reachabilityEffectWindow_ = nullptr;
                workspace->reachabilityEffectView_ = nullptr;
                workspace->reachabilityWindow_->setHidden(true);
                // Cleared last: a null window lets the next activation in and sends further
                // dismissals to the icon controller.
                workspace->reachabilityWindow_ = nullptr;
            }
            if (completion)
                completion();
        });
}

void HTMainWorkspace::handleCancelReachabilityRecognizer(const std::shared_ptr<PWGestureRecognizer>&)
{
    // Asked before the dismissal, because the event queued there takes the manager out of the mode
    // and the touch could then go uncounted.
    if (HTReachabilityManager::sharedInstance()->reachabilityModeActive())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch", 1);
    _disableReachabilityImmediately(true);
}

void HTMainWorkspace::handleRevealNotificationCenterGesture(const std::shared_ptr<PWGestureRecognizer>&)
{
    // Nothing here ends reachability; the swipe only presents the notification center, and only
    // while the gesture is allowed.
    if (HTBulletinWindowController::sharedInstance()->allowsShowNotificationsGesture())
        HTNotificationCenterController::sharedInstance()->presentAnimated(true);
}
