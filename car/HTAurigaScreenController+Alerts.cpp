/*
 * Keeps the car screen in step with its alert manager and watches the phone's battery drain during
 * a session. Calls from the manager arrive at a small adapter, which passes them to the controller
 * while it still exists. The controller borrows the screen from the external device when the first
 * alert activates and gives it back when none is active, while the car's top display moves to the
 * next alert or back to the current application. The borrow token, the adapter and the manager are
 * shared between setup, these callbacks and teardown, and teardown depends on the order in which
 * they are let go. The battery watch is separate: it takes its first reading as a baseline and
 * raises one alert after a large enough drop.
 */
#include "car/HTAurigaScreenController.h"

#include "car/HTAurigaAlertWindow.h"
#include "car/HTAurigaBatteryConsumedAlertItem.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertManager.h"
#include "alerts/HTAlertWindowViewController.h"
#include "applications/HTApplication.h"
#include "device/HTLowPowerAlertItem.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWScreen.h"

#include <unistd.h>

namespace {

constexpr const char* kHTAurigaAlertsBorrowReason = "full screen alert";
constexpr const char* kHTAurigaAlertsTopDisplayFocus = "aurigaTopDisplayFocus";
constexpr const char* kHTAurigaAlertsLockOutRequester = "aurigaLockOut";
constexpr const char* kHTAurigaAlertsLaunchSuspendRequester = "LaunchSuspend";
// The highest first reading that still ends the watch: a session starting at 49 is not watched,
// one starting at 50 is.
constexpr std::uint32_t kHTAurigaBatteryWatchLowestStart = 49;
// Percentage points that must be exceeded, not just reached, before the alert is raised.
constexpr std::uint32_t kHTAurigaBatteryWatchDrain = 20;

void HTAurigaAlertsLog(const char* operation, const std::string& line)
{
    FNLog("%@ %@", operation, line);
}

} // namespace

// The car screen's side of its alert manager, held weakly so that the manager does not keep a
// torn-down car screen alive.
class HTAurigaScreenAlertsAdapter : public FNObject,
                                    public HTAlertManagerDelegate,
                                    public HTAlertManagerObserver,
                                    public HTAurigaWindowDelegate {
public:
    explicit HTAurigaScreenAlertsAdapter(std::weak_ptr<HTAurigaScreenController> controller) : controller_(std::move(controller)) {}

    // HTAlertManagerDelegate
    FNRect sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const override
    {
        // The strong reference from the lock keeps the controller alive for the length of the
        // call. Once the controller is gone there is no configuration to take insets from, so the
        // whole screen is used.
        auto controller = controller_.lock();
        return controller ? controller->_defaultScreenFrameOffsetForStatusBar(screen) : screen->bounds();
    }
    double sceneLevelForAlerts() const override { return HTAurigaAlertWindow::windowLevel(); }
    std::optional<std::shared_ptr<HTAlertWindow>> alertManagerNewAlertWindowForScene(HTAlertManager& manager,
                                                                                    const std::shared_ptr<SHScene>& scene) override
    {
        auto controller = controller_.lock();
        // An empty optional says that nobody could answer, which is different from an answer that
        // holds a null window.
        if (!controller)
            return std::nullopt;
        return controller->alertManagerNewAlertWindowForScene(manager, scene);
    }

    // A dismissed car alert goes through the workspace, so the car follows what comes next.
    std::optional<bool> alertManagerShouldDeactivateDismissedAlert(HTAlertManager&, const std::shared_ptr<HTAlert>& alert) override
    {
        auto controller = controller_.lock();
        if (!controller)
            return std::nullopt;
        // Hands the alert to the workspace first; the false returned after it tells the manager
        // not to deactivate the alert as well.
        HTWorkspaceDeactivateAurigaAlert(controller, alert);
        return false;
    }

    // HTAlertManagerObserver
    void alertManagerWillActivateAlertOverAlerts(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert,
                                                 const std::vector<std::shared_ptr<HTAlert>>&) override
    {
        if (auto controller = controller_.lock())
            controller->alertManagerWillActivateAlert(manager, alert);
    }
    // The flag in the last parameter is dropped here. The controller asks the manager for its
    // active alert instead when it decides whether any alert is left.
    void alertManagerDidDeactivateAlertTop(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert, bool) override
    {
        if (auto controller = controller_.lock())
            controller->alertManagerDidDeactivateAlert(manager, alert);
    }
    void alertManagerWillTearDownAlertWindow(HTAlertManager& manager, const std::shared_ptr<HTAlertWindow>&) override
    {
        if (auto controller = controller_.lock())
            controller->alertManagerWillTearDownAlertWindow(manager);
    }
    void alertManagerDidCreateAlertWindow(HTAlertManager& manager, const std::shared_ptr<HTAlertWindow>&) override
    {
        if (auto controller = controller_.lock())
            controller->alertManagerDidCreateAlertWindow(manager);
    }

    // HTAurigaWindowDelegate
    void aurigaWindowDidTriggerUnhandledBack(PWWindow*) override
    {
        if (auto controller = controller_.lock())
            controller->handleUnhandledBack();
    }

private:
    std::weak_ptr<HTAurigaScreenController> controller_;
};

// Cuts the status bar's insets out of the screen's bounds. With bounds of 800 by 480 at the origin
// and a left inset of 60 only, the result starts at x 60 and is 740 wide and 480 high. A null
// screen is treated as an empty rectangle.
FNRect HTAurigaScreenController::_defaultScreenFrameOffsetForStatusBar(const std::shared_ptr<PWScreen>& screen) const
{
    const FNRect bounds = screen ? screen->bounds() : FNRect{};
    const FNEdgeInsets insets = HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(configuration_.get());
    return FNRect::make(bounds.origin.x + insets.left, bounds.origin.y + insets.top, bounds.size.width - (insets.left + insets.right),
                        bounds.size.height - (insets.top + insets.bottom));
}

void HTAurigaScreenController::_setUpAlertManager()
{
    // The adapter has to exist before the manager, which takes it as its delegate on creation. The
    // same object is then registered as observer and later becomes the delegate of each alert
    // window made here, so the controller keeps it in a member until teardown.
    alertsAdapter_ = std::make_shared<HTAurigaScreenAlertsAdapter>(weakSelf());
    alertManager_ = HTAlertManager::make<HTAlertManager>(configuration_->screen(), alertsAdapter_);
    alertManager_->addObserver(alertsAdapter_);
    // The alerts' scene is not shown while the car is still being set up.
    if (auto host = alertManager_->contextHostManager())
        host->enableHostingForRequesterPriority(kHTAurigaAlertsLockOutRequester, 0);
}

void HTAurigaScreenController::_tearDownAlertManager()
{
    if (alertManager_) {
        // Runs while the adapter is still delegate and observer, so deactivations reported during
        // this call still reach the controller. Detaching first would cut those reports off.
        alertManager_->deactivateAll();
        alertManager_->setDelegate(nullptr);
        // Needs the adapter that was registered in setup, which is why that member is cleared only
        // after this block.
        alertManager_->removeObserver(alertsAdapter_);
        alertManager_ = nullptr;
    }
    alertsAdapter_ = nullptr;
    // Covers a borrow that no deactivation has handed back. The ordinary path empties this member
    // before it queues its release, so a token is not released a second time here. This release is
    // immediate and does not wait for the main queue.
    if (alertBorrowScreenToken_) {
        HTAurigaAlertsLog("-[HTAurigaScreenController _tearDownAndInvalidate:]",
                          FNFormat("aurigaScreen: borrow release: %p - %@", static_cast<const void*>(alertBorrowScreenToken_.get()),
                                   kHTAurigaAlertsBorrowReason));
        alertBorrowScreenToken_->releaseToken();
        alertBorrowScreenToken_ = nullptr;
    }
}

std::shared_ptr<HTAlertWindow> HTAurigaScreenController::alertManagerNewAlertWindowForScene(HTAlertManager& manager,
                                                                                          const std::shared_ptr<SHScene>& scene)
{
    // The alert scene is not placed beside the status bar here (its windows draw where they
    // stand on the screen), so the window itself stands beside the strip.
    auto window = HTAurigaAlertWindow::withScreenRootViewControllerLayoutStrategyDebugNameScene(
        manager.screen(), std::make_shared<HTAlertWindowViewController>(screen()),
        HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, HTCarWindowLayoutStrategy::kLayoutBesideStatusBar),
        "HTAurigaAlertWindow", scene);
    // Routes a back press that the alert window leaves unhandled through the adapter to the
    // controller's handleUnhandledBack.
    window->setAurigaWindowDelegate(alertsAdapter_);
    return window;
}

void HTAurigaScreenController::alertManagerWillActivateAlert(HTAlertManager&, const std::shared_ptr<HTAlert>&)
{
    // One token covers a whole stack of alerts: a second alert activating over the first finds the
    // token present and borrows nothing. Without an external device there is no screen to borrow,
    // and the alert goes ahead without a token.
    if (alertBorrowScreenToken_ || !externalDevice_)
        return;
    alertBorrowScreenToken_ = externalDevice_->borrowScreenForClientReason(kSHSystemApplicationBundleIdentifier, kHTAurigaAlertsBorrowReason);
    HTAurigaAlertsLog("-[HTAurigaScreenController alertManager:willActivateAlert:overAlerts:]",
                      FNFormat("aurigaScreen: borrow: %p - %@", static_cast<const void*>(alertBorrowScreenToken_.get()),
                               kHTAurigaAlertsBorrowReason));
}

// Does two independent things: it lets the top display follow if the departed alert was the one
// shown, and it ends the screen borrow if no alert is active any more. The first can happen
// without the second, as when one alert replaces another.
void HTAurigaScreenController::alertManagerDidDeactivateAlert(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert)
{
    if (alert && alert == effectiveTopDisplay_) {
        // Looked at once the alerts have settled: a swap reports the covered alert first.
        auto weak = weakSelf();
        // Holds the controller weakly, so a queued check neither keeps a closing car screen alive
        // nor runs after it has gone.
        FNQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->_followAlertsWithTopDisplay();
        });
    }
    // With two alerts stacked, dismissing the upper one leaves the lower one active and the borrow
    // in place; only the last one to go gets past this test.
    if (manager.activeAlert() || !alertBorrowScreenToken_)
        return;
    // Empties the member at once although the release itself is queued. An alert that activates in
    // between therefore sees no token and takes a borrow of its own, which the pending release
    // does not touch.
    auto token = std::exchange(alertBorrowScreenToken_, nullptr);
    HTAurigaAlertsLog("-[HTAurigaScreenController alertManager:didDeactivateAlert:top:]",
                      FNFormat("aurigaScreen: borrow release: %p - %@", static_cast<const void*>(token.get()),
                               kHTAurigaAlertsBorrowReason));
    // Handed back once the alert has gone from the screen.
    FNQueue::main()->async([token] { token->releaseToken(); });
}

void HTAurigaScreenController::_followAlertsWithTopDisplay()
{
    // Checked again because this runs a turn later than the deactivation: the screen may have gone
    // by then, or something other than an alert may already have become the top display, and
    // neither should be overridden.
    if (!screen() || !std::dynamic_pointer_cast<HTAlert>(effectiveTopDisplay_))
        return;
    // In a swap the manager already has the replacement active by now, so the display passes
    // straight from one alert to the next and the application below is not brought forward.
    if (auto active = alertManager_ ? alertManager_->activeAlert() : nullptr) {
        setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(active, false, nullptr);
        return;
    }
    // The last alert went: the car shows again what the phone has in front.
    auto application = HTWorkspaceCurrentApplication();
    // Three outcomes follow. An application with a full-screen car interface becomes the top
    // display. One that only plays audio is recorded as the actual top display while the effective
    // one is null. With any other application, or none, both are null.
    if (application && application->supportsAurigaFullScreenForConfiguration(configuration_.get())) {
        setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(application, false, nullptr);
    } else {
        const bool nowPlaying = application && (application->supportsAurigaAudio() || application->isNowPlayingApplication());
        setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(nullptr, nowPlaying ? application : nullptr, false,
                                                                                  nullptr);
    }
    // Reached only when no alert is active, since the swap above returns early.
    cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
}

void HTAurigaScreenController::alertManagerWillTearDownAlertWindow(HTAlertManager& manager)
{
    auto application = HTWorkspaceFrontmostApplication();
    // Any alert still listed by the manager, even one that is not active, leaves the application's
    // scene as it is. The scene is also left alone unless the frontmost application is in
    // activation state 3.
    if (!application || !manager.allAlerts().empty() || application->activationState() != 3)
        return;
    // The application under the last alert shows its own car scene again.
    if (auto scene = application->carScene())
        if (auto host = scene->contextHostManager())
            host->disableHostingForRequester(kHTAurigaAlertsLaunchSuspendRequester);
}

void HTAurigaScreenController::alertManagerDidCreateAlertWindow(HTAlertManager& manager)
{
    // Focus moves to the new window only if an alert is already the top display. A window created
    // earlier than that takes no focus here.
    if (!std::dynamic_pointer_cast<HTAlert>(effectiveTopDisplay_) || !focusController_)
        return;
    // Uses priority 4, against 5 for the assistant's window. The process id is this process's own,
    // because the alert window lives here and not in a separate application.
    focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(4, kHTAurigaAlertsTopDisplayFocus, manager.alertWindow(),
                                                                        kSHSystemApplicationBundleIdentifier,
                                                                        static_cast<std::int32_t>(::getpid()));
}

void HTAurigaScreenController::_observeBatteryLevel()
{
    // Makes repeated calls harmless: a running watch is not doubled, and one that has ended is not
    // started again.
    if (batteryWatchEnded_ || batteryObserver_)
        return;
    auto weak = weakSelf();
    batteryObserver_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLowPowerBatteryLevelChangedNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
            auto self = weak.lock();
            if (!self || !notification)
                return;
            const FNValue info = notification->userInfo();
            // A missing or non-integer level is ignored, and so is a negative one. The sign has to
            // be tested before the cast below: -1 would turn into 4294967295 and be stored as a
            // very high starting level.
            const auto level = info[HTLowPowerBatteryLevelChangedNotificationKeyBatteryLevel].asInteger();
            if (!level || *level < 0)
                return;
            self->_lowPowerBatteryLevelChanged(static_cast<std::uint32_t>(*level),
                                               info[HTLowPowerBatteryLevelChangedNotificationKeyIsCharging].boolValue());
        });
}

void HTAurigaScreenController::_lowPowerBatteryLevelChanged(std::uint32_t level, bool charging)
{
    if (batteryWatchEnded_)
        return;
    // Ends the watch for good. The flag is what counts, since it blocks both further readings and
    // a new registration; clearing the observer only lets go of the subscription.
    auto endWatch = [this] {
        batteryWatchEnded_ = true;
        batteryObserver_ = nullptr;
    };
    // The first reading only sets the baseline or ends the watch; it is not compared with
    // anything. The baseline then stays fixed, even if the phone is charged later on.
    if (!sessionStartBatteryLevelIsSet_) {
        // A session that starts low would report the phone's own low battery, not the car's drain.
        if (level <= kHTAurigaBatteryWatchLowestStart) {
            endWatch();
            return;
        }
        sessionStartBatteryLevel_ = level;
        sessionStartBatteryLevelIsSet_ = true;
        return;
    }
    // Adding to the level instead of subtracting from the start keeps the unsigned arithmetic from
    // wrapping below zero. From a start of 80, a level of 60 gives 80 and does nothing, while 59
    // gives 79 and passes. Charging or a wired connection only postpones the alert, because the
    // next reading is tested afresh against the same baseline.
    if (level + kHTAurigaBatteryWatchDrain < sessionStartBatteryLevel_ && !charging && configuration_->isConnectedWirelessly()) {
        // Ended before the alert is activated, so further readings cannot raise a second one.
        endWatch();
        HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTAurigaBatteryConsumedAlertItem>());
    }
}
