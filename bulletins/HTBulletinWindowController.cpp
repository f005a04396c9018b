/*
 * Manages the life of one shared window, its hold on the key, and the busy state that makes other
 * work wait. Adding a client makes the window if needed, records the client and then asks for the
 * key; removing one gives up the key first, then drops the client, and hides and releases the
 * window when no client is left. Clearing the last busy reason tells the waiting clients in turn.
 * The gesture and suppression questions change nothing here: they read other controllers and stop
 * at the first answer that decides.
 */
#include "bulletins/HTBulletinWindowController.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTPolicyAggregator.h"
#include "foundation/FNProcessState.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "postwall/POBulletin.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "assistant/HTUIPluginManager.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"

#include <algorithm>

namespace {

constexpr const char* kNotificationCenterGestureCategory = "HTNotificationCenterSystemGestureLog";

template <typename T> bool contains(const std::vector<T>& members, const T& member)
{
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Returning false lets a caller log the cause and refuse in one statement.
bool refuse(const char* sentence)
{
    HTSystemGestureLog(kNotificationCenterGestureCategory, sentence);
    return false;
}

} // namespace

std::shared_ptr<HTBulletinWindowController> HTBulletinWindowController::sharedInstance()
{
    static FNProcessWide<HTBulletinWindowController> shared;
    return shared.get();
}

bool HTBulletinWindowController::_isBusyForReason(const std::string& reason) const
{
    return contains(busyReasons_, reason);
}

void HTBulletinWindowController::setBusyForReason(bool busy, const std::string& reason)
{
    // With reasons A and B set, clearing A tells nobody because B still holds the window; clearing
    // B then tells the clients. Setting a reason again adds no second entry.
    if (busy) {
        if (!contains(busyReasons_, reason))
            busyReasons_.push_back(reason);
        HTFLog("Bulletin window busy for reason: %@", reason);
        return;
    }
    // Clearing a reason that was not set must stop here, or the clients would be told of a change
    // that did not happen.
    if (!isBusy() || !contains(busyReasons_, reason))
        return;
    std::erase(busyReasons_, reason);
    HTFLog("Bulletin window no longer busy for reason: %@", reason);
    if (isBusy())
        return;
    HTFLog("Bulletin window is no longer busy.");
    // A client may make the window busy again (it starts a transition); the rest then wait for
    // the window to be free next time.
    for (const auto& client : busyClients_.allObjects()) {
        client->bulletinWindowStoppedBeingBusy();
        if (isBusy())
            break;
    }
}

void HTBulletinWindowController::_createWindow()
{
    rootViewController_ = std::make_shared<HTBulletinRootViewController>(self());
    auto screen = PWScreen::mainScreen();
    // The scene outlives the window, so a window made after an earlier one was released takes up
    // the same scene instead of creating another under the same identifier.
    if (!scene_) {
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(screen->bounds());
        scene_ = SHSceneManager::sharedInstance()->createSceneWithIdentifier("com.varnel.hearth.bulletinwindow", settings);
    }
    window_ = HTWindow::make<HTBulletinWindow>(screen, rootViewController_, self(), scene_);
    // Read before the frame is changed, then applied below by force and with zero duration, so the
    // window starts in its orientation without an animation.
    const int orientation = window_->interfaceOrientation();
    // The window lies over the whole screen as the screen stands; its root view is what turns.
    window_->setFrame(screen->_referenceBounds());
    window_->setBackgroundColor(nullptr);
    window_->setOpaque(false);
    window_->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, false, 0, true);
    // Above the lock screen, so banners show over it.
    window_->setWindowLevel(PWHearthLockScreenWindowLevel + 8.0);
    // A keyboard brought up from a banner needs its window.
    PWTextEffectsWindow::sharedTextEffectsWindow();
    // Shown last, when frame, orientation and level are already set.
    window_->setHidden(false);
}

void HTBulletinWindowController::addWindowClient(const std::shared_ptr<HTBulletinWindowClient>& client)
{
    if (!client)
        return;
    // The window has to exist before the key is asked for, since updateKeyWindowStatusIfNecessary
    // does nothing without one.
    if (!window_)
        _createWindow();
    // A client is listed once however often it is added, so one removal is enough to take it out.
    if (!contains(windowClients_, client))
        windowClients_.push_back(client);
    if (client->requiresKeyWindow()) {
        // The client must be in this list before the key is requested: the window's
        // _canBecomeKeyWindow answers from it, and an empty list would make the request fail.
        if (!contains(keyClients_, client))
            keyClients_.push_back(client);
        _setWantsKeyWindow(true);
    }
}

void HTBulletinWindowController::removeWindowClient(const std::shared_ptr<HTBulletinWindowClient>& client)
{
    if (!contains(windowClients_, client))
        return;
    HTFLog("Notifications: Tearing down Notifications window for client %@", FNFormat("%p", client.get()));
    std::erase(windowClients_, client);
    bool gaveUpKey = false;
    if (contains(keyClients_, client)) {
        // The key is given up while the last key client is still listed, because _tellKeyClients
        // walks this list; erasing first would leave that client without its resign call.
        if (keyClients_.size() == 1) {
            _setWantsKeyWindow(false);
            gaveUpKey = true;
        }
        std::erase(keyClients_, client);
    }
    if (windowClients_.empty() && window_) {
        // The wish outlives the window. If it stayed true, the first key client of the next window
        // would seem to change nothing and the key would not be requested.
        if (!gaveUpKey)
            _setWantsKeyWindow(false);
        keyClients_.clear();
        window_->setHidden(true);
        window_ = nullptr;
        rootViewController_ = nullptr;
        return;
    }
    HTFLog("Notifications: remaining clients: %@", FNFormat("%lu", (unsigned long)windowClients_.size()));
}

bool HTBulletinWindowController::hasWindowClient(const HTBulletinWindowClient* client) const
{
    return std::any_of(windowClients_.begin(), windowClients_.end(), [&](const auto& each) { return each.get() == client; });
}

void HTBulletinWindowController::addWindowClientWithChildViewController(const std::shared_ptr<HTBulletinWindowClient>& client,
                                                                        const std::shared_ptr<PWViewController>& child)
{
    // Adding the client comes first because it may create the root view controller that the child
    // goes into. A null child still leaves the client registered.
    addWindowClient(client);
    if (!child || !rootViewController_)
        return;
    rootViewController_->addChildViewController(child);
    child->didMoveToParentViewController(rootViewController_);
}

void HTBulletinWindowController::removeWindowClientWithChildViewController(
    const std::shared_ptr<HTBulletinWindowClient>& client, const std::shared_ptr<PWViewController>& child)
{
    // The child is taken out before the client, as removing the last client releases the root view
    // controller. A child that has since moved to another parent is left there.
    if (child && rootViewController_ && child->parentViewController() == rootViewController_) {
        // Asks for the view only if it is loaded, so that taking a child out does not build its
        // view just to discard it.
        const auto& view = child->viewIfLoaded();
        if (view && rootViewController_->isViewLoaded() && view->superview() == rootViewController_->viewIfLoaded())
            view->removeFromSuperview();
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    removeWindowClient(client);
}

void HTBulletinWindowController::_setWantsKeyWindow(bool wants)
{
    // Only a change of wish goes further. With two key clients, the first to arrive turns it on
    // and the last to leave turns it off; those in between have no effect.
    if (wants == wantsKeyWindow_)
        return;
    wantsKeyWindow_ = wants;
    updateKeyWindowStatusIfNecessary();
}

void HTBulletinWindowController::updateKeyWindowStatusIfNecessary()
{
    if (!window_)
        return;
    // Each branch also checks whether the window is key now, so calling this again when state and
    // wish agree moves nothing and tells nobody.
    if (wantsKeyWindow_ && !window_->isKeyWindow() && window_->_canBecomeKeyWindow()) {
        PWWindow::_removeWindowFromStack(window_);
        PWWindow::_pushKeyWindow(window_);
        _tellKeyClients(true);
    } else if (!wantsKeyWindow_ && window_->isKeyWindow()) {
        PWWindow::_removeWindowFromStack(window_);
        PWWindow::_popKeyWindow(window_);
        _tellKeyClients(false);
    }
}

void HTBulletinWindowController::_tellKeyClients(bool becameKey)
{
    // Walks a copy, because a client may add or remove clients from its callback, which would
    // invalidate iterators into the member list.
    for (const auto& client : std::vector(keyClients_)) {
        if (becameKey)
            client->bulletinWindowDidBecomeKey();
        else
            client->bulletinWindowDidResignKey();
    }
}

bool HTBulletinWindowController::_allowsShowNotificationsGestureFromBannerContinuingHint(bool fromBanner, bool continuingHint)
{
    auto sceneManager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    // A missing scene manager or policy aggregator skips this check rather than refusing; the
    // controllers fetched with sharedInstanceIfExists below are treated alike.
    auto policy = sceneManager ? sceneManager->policyAggregator() : nullptr;
    std::string explanation;
    if (policy && !policy->allowsCapabilityExplanation(HTPolicyCapabilityNotificationCenter, &explanation)) {
        HTSystemGestureLog(kNotificationCenterGestureCategory, "Not allowing transition because: %@",
                           explanation.empty() ? std::string("(unknown reason)") : explanation);
        return false;
    }
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    auto lockState = HTLockStateAggregator::sharedInstance();
    if (lockState->hasAnyLockState() && notificationCenter && !notificationCenter->isAvailableWhileLocked())
        return refuse("Not allowing gesture because NC is not available while locked.");
    // A hint excuses a centre that is visible but not yet fully presented. Once its state is
    // Presented, a pull is refused again unless the grabber is visible, even with continuingHint
    // set.
    const bool hinted = continuingHint && notificationCenter &&
                        notificationCenter->presentedState() != HTNotificationCenterController::Presented;
    if (notificationCenter && notificationCenter->isVisible() && !notificationCenter->isGrabberVisible() && !hinted)
        return refuse("Not allowing gesture because NC is already showing (and the grabber isn't visible).");
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    if (controlCenter && controlCenter->isVisible())
        return refuse("Not allowing gesture because CC is showing.");
    auto banners = HTBannerController::sharedInstanceIfExists();
    // A pull that starts on the banner itself is let through, since the banner it began on would
    // otherwise refuse it.
    if (!fromBanner && banners && banners->isShowingBanner())
        return refuse("Not allowing gesture because banner is showing.");
    if (HTUIPluginManager::sharedInstance()->suppressingNotifications())
        return refuse("Not allowing gesture because blocking UI plugin (assistant?) is showing.");
    // One suppressing application among those in the foreground is enough to refuse, whichever it
    // is.
    for (const auto& application : HTWorkspaceForegroundApplications())
        if (application && application->suppressesNotificationCenter())
            return refuse("Not allowing gesture because top application suppresses NC.");
    if (auto alert = HTWorkspaceActiveAlert(); alert && alert->suppressesNotificationCenter())
        return refuse("Not allowing gesture because top alert suppresses NC.");
    return true;
}

bool HTBulletinWindowController::allowsShowNotificationsSystemGesture()
{
    if (!_allowsShowNotificationsGestureFromBanner(false))
        return false;
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreenAlert = lockScreen && lockScreen->isUILocked() ? lockScreen->lockScreenViewControllerIfExists() : nullptr;
    // While locked, the lock screen's view controller must give its consent; if there is none to
    // ask, the gesture is refused. When unlocked, the general checks above are sufficient.
    if (lockScreen && lockScreen->isUILocked() &&
        !(lockScreenAlert && lockScreenAlert->isSystemGesturePermittedForPresentingController(
                                 HTNotificationCenterController::sharedInstanceIfExists().get())))
        return refuse("Not allowing gesture because we are locked and the lock screen view controller doesn't permit it.");
    return true;
}

bool HTBulletinWindowController::allowsHideNotificationsGesture()
{
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    if (!notificationCenter || !notificationCenter->isVisible())
        return false;
    auto banners = HTBannerController::sharedInstanceIfExists();
    // A modal banner with its keyboard up keeps the centre from being pulled away; without a
    // banner controller nothing stands in the way.
    return !(banners && banners->isShowingModalBannerWithKeyboard());
}

bool HTBulletinWindowController::allowsDismissBannerGesture()
{
    auto banners = HTBannerController::sharedInstanceIfExists();
    // A dismissal already being tracked refuses a second one, so two gestures do not drive the
    // same banner.
    return banners && banners->isShowingBanner() && !banners->isTrackingDismissGesture();
}

bool HTBulletinWindowController::shouldSuppressAlertForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    auto application = HTWorkspaceFrontmostApplication();
    if (!application || !bulletin)
        return false;
    auto scene = application->mainScene();
    // An occluded application is not what the user is looking at, so it may not silence the alert.
    // A missing scene or missing settings counts as not occluded, and the checks go on.
    if (scene && scene->settings() && scene->settings()->isOccluded())
        return false;
    if (bulletin->suppressesAlertsWhenAppIsActive() && bulletin->sectionID() == application->bundleIdentifier())
        return true;
    const auto& contexts = bulletin->alertSuppressionContexts();
    // The application is asked about the bulletin's own section first, and about the parent
    // section only if the first answer is no; either yes suppresses the alert.
    return application->shouldSuppressAlertForSuppressionContextsSectionIdentifier(contexts, bulletin->sectionID()) ||
           application->shouldSuppressAlertForSuppressionContextsSectionIdentifier(contexts, bulletin->parentSectionID());
}
