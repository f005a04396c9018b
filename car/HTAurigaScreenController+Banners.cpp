/*
 * Owns the window that shows notification banners on the car screen and decides when they are held
 * back. Setup builds the window and its gesture manager, and teardown lets both go. Suspensions
 * carry a reason, so the assistant and the top display can each ask for one separately.
 */
#include "car/HTAurigaScreenController.h"

#include "alerts/HTAlert.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaNotificationWindow.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"
#include "gestures/HTSystemGestureManager.h"
#include "toolkit/PWScreen.h"

#include <utility>

void HTAurigaScreenController::_setUpNotificationWindow()
{
    // A second call keeps the existing window, and none is built once the controller has been
    // invalidated.
    if (notificationWindow_ || invalidated_)
        return;
    auto screen = configuration_->screen();
    if (!screen)
        return;
    if (!systemGestureManager_)
        systemGestureManager_ = std::make_shared<HTAurigaSystemGestureManager>(configuration_->display());
    notificationWindow_ = HTAurigaNotificationWindow::windowWithConfigurationSystemGestureManager(
        configuration_, systemGestureManager_,
        // Beside the car status bar, which stays in view while a banner shows.
        HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, HTCarWindowLayoutStrategy::kLayoutBesideStatusBar),
        "AurigaNotifications");
    // Above the car status bar: the car's presses and knob reach the front-most window shown.
    notificationWindow_->setWindowLevel(PWWindowLevelAlert);
    // Passes on the focus controller as it is now, so it should exist before this setup runs.
    notificationWindow_->setFocusController(focusController_);
}

void HTAurigaScreenController::_tearDownNotificationWindow()
{
    // The member is cleared first, so anything called while the window closes already finds no
    // notification controller.
    if (auto window = std::exchange(notificationWindow_, nullptr)) {
        window->setFocusController(nullptr);
        window->setHidden(true);
    }
    systemGestureManager_ = nullptr;
}

std::shared_ptr<HTAurigaNotificationViewController> HTAurigaScreenController::notificationController() const
{
    return notificationWindow_ ? notificationWindow_->notificationViewController() : nullptr;
}

void HTAurigaScreenController::_setNotificationsSuspendedForReason(bool suspended, const char* reason)
{
    // Without a window the request is dropped and not remembered for a later one.
    if (auto banners = notificationController())
        banners->setSuspendedForReason(suspended, reason);
}

void HTAurigaScreenController::_toggleNotificationSuspendedState()
{
    // Only an alert says whether it suppresses banners; applications and the launcher do not.
    auto alert = std::dynamic_pointer_cast<HTAlert>(effectiveTopDisplay_);
    // A top display that is not an alert gives null, so this also lifts the suspension left by an
    // earlier alert.
    _setNotificationsSuspendedForReason(alert && alert->suppressesBanners(), kHTAurigaScreenTopDisplaySuppressesNotificationsReason);
}
