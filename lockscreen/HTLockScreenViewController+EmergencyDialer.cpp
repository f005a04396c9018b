#include "lockscreen/HTLockScreenViewController.h"

#include "device/HTBacklightController.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenEmergencyCallViewController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

constexpr const char* kEmergencyDialerRequester = "EmergencyDialer";
constexpr double kEmergencyDialerTransitionDuration = 0.4;

bool emergencyDialerDeviceIsBlocked()
{
    auto lock = HTDeviceLockController::sharedController();
    return lock && lock->isBlocked();
}

void setEmergencyDialerMatchingDisabled(bool disabled)
{
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(disabled, kEmergencyDialerRequester);
}

std::shared_ptr<PWStatusBar> emergencyDialerStatusBar()
{
    auto application = PWApplication::sharedApplication();
    return application ? application->statusBar() : nullptr;
}

// The bar's current request with another foreground colour or legibility style.
void setEmergencyDialerBarLook(const std::shared_ptr<PWStatusBar>& bar, std::shared_ptr<PWColor> color,
                               std::int64_t legibilityStyle)
{
    const auto& current = bar->styleRequest();
    bar->setStyleRequestAnimationParameters(
        std::make_shared<PWStatusBarStyleRequest>(current ? current->style() : 0, current && current->isLegacy(),
                                                  legibilityStyle, std::move(color)),
        std::make_shared<PWStatusBarStyleAnimationParameters>());
}

std::int64_t emergencyDialerBarLegibilityStyle(const std::shared_ptr<PWStatusBar>& bar)
{
    return bar->styleRequest() ? bar->styleRequest()->legibilityStyle() : 0;
}

std::shared_ptr<PWColor> emergencyDialerBarColor(const std::shared_ptr<PWStatusBar>& bar)
{
    return bar->styleRequest() ? bar->styleRequest()->foregroundColor() : nullptr;
}

} // namespace

void HTLockScreenViewController::launchEmergencyDialer()
{
    const bool blocked = emergencyDialerDeviceIsBlocked();
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    auto attach = [weakSelf, blocked] {
        auto self = weakSelf.lock();
        auto host = self ? self->emergencyCallController_ : nullptr;
        if (!host)
            return;
        self->addChildViewController(host);
        if (auto view = self->_lockScreenViewCreatingIfNecessary())
            view->setEmergencyCallViewControllerWithDurationCompletion(host, kEmergencyDialerTransitionDuration, {});
        host->didMoveToParentViewController(self);
        if (blocked)
            return;
        if (auto bar = emergencyDialerStatusBar()) {
            setEmergencyDialerBarLook(bar, PWColor::blackColor(), 0);
        }
        self->_adjustIdleTimerForEmergencyDialerActive(true);
    };
    if (emergencyCallController_) {
        attach();
        return;
    }
    // One request at a time: a second press while the service is still answering would attach
    // two hosts and lose one of them.
    if (requestingEmergencyDialer_)
        return;
    if (!blocked)
        if (auto view = lockScreenView())
            view->setScrollingDisabledForRequester(true, kEmergencyDialerRequester);
    setEmergencyDialerMatchingDisabled(true);
    requestingEmergencyDialer_ = true;
    HTLockScreenEmergencyCallViewController::requestEmergencyCallControllerWithCompletion(
        [weakSelf, attach](std::shared_ptr<HTLockScreenEmergencyCallViewController> host) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->requestingEmergencyDialer_ = false;
            const bool wasRetry = std::exchange(self->retryingEmergencyDialerCreationWhileBlocked_, false);
            if (host) {
                if (wasRetry && !emergencyDialerDeviceIsBlocked())
                    return;
                self->emergencyCallController_ = host;
                attach();
                return;
            }
            if (auto view = self->lockScreenView())
                view->setScrollingDisabledForRequester(false, kEmergencyDialerRequester);
            setEmergencyDialerMatchingDisabled(false);
            if (!emergencyDialerDeviceIsBlocked())
                return;
            // A refusing service would otherwise be asked again at once, over and over, on the main
            // thread: the next attempt waits a little.
            self->retryingEmergencyDialerCreationWhileBlocked_ = true;
            if (self->emergencyDialerRetry_)
                self->emergencyDialerRetry_->cancel();
            self->emergencyDialerRetry_ = FNQueue::main()->asyncAfter(kEmergencyDialerRetryDelay, [weakSelf] {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                self->emergencyDialerRetry_.reset();
                if (!emergencyDialerDeviceIsBlocked()) {
                    self->retryingEmergencyDialerCreationWhileBlocked_ = false;
                    return;
                }
                self->launchEmergencyDialer();
            });
        });
}

void HTLockScreenViewController::_adjustIdleTimerForEmergencyDialerActive(bool active)
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (!backlight)
        return;
    backlight->resetLockScreenIdleTimer();
    if (active)
        backlight->resetIdleTimerAndUndim(false);
}

void HTLockScreenViewController::_destroyEmergencyDialerAnimated(bool animated)
{
    auto host = emergencyCallController_;
    if (!host)
        return;
    host->willMoveToParentViewController(nullptr);
    auto settings = _effectiveLegibilitySettings();
    auto bar = emergencyDialerStatusBar();
    if (bar)
        setEmergencyDialerBarLook(bar, settings ? settings->primaryColor() : nullptr, emergencyDialerBarLegibilityStyle(bar));
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    const long legibilityStyle = settings ? settings->style() : 0;
    auto finish = [weakSelf, host, legibilityStyle] {
        auto self = weakSelf.lock();
        host->removeFromParentViewController();
        if (!self)
            return;
        if (self->emergencyCallController_ == host)
            self->emergencyCallController_.reset();
        self->_adjustIdleTimerForEmergencyDialerActive(false);
        if (auto bar = emergencyDialerStatusBar())
            setEmergencyDialerBarLook(bar, emergencyDialerBarColor(bar), legibilityStyle);
    };
    if (auto view = lockScreenView())
        view->setEmergencyCallViewControllerWithDurationCompletion(nullptr, animated ? kEmergencyDialerTransitionDuration : 0,
                                                                   finish);
    else
        finish();
}

void HTLockScreenViewController::exitEmergencyDialerAnimated(bool animated)
{
    if (auto view = lockScreenView())
        view->setScrollingDisabledForRequester(false, kEmergencyDialerRequester);
    setEmergencyDialerMatchingDisabled(false);
    if (emergencyDialerDeviceIsBlocked() && HTWorkspaceActiveAlert().get() == this) {
        if (auto view = lockScreenView())
            view->scrollToPageAnimated(HTLockScreenPageLock, true);
        return;
    }
    _destroyEmergencyDialerAnimated(animated);
}

void HTLockScreenViewController::emergencyDialerExitedWithError(const std::optional<FNError>&)
{
    auto view = lockScreenView();
    auto lock = HTDeviceLockController::sharedController();
    if (view && view->currentPage() != HTLockScreenPageLock && !(lock && lock->hasPasscodeSet()))
        view->scrollToPageAnimated(HTLockScreenPageLock, true);
    _destroyEmergencyDialerAnimated(false);
    setEmergencyDialerMatchingDisabled(false);
    if (view)
        view->setScrollingDisabledForRequester(false, kEmergencyDialerRequester);
    if (emergencyDialerDeviceIsBlocked())
        launchEmergencyDialer();
}

bool HTLockScreenViewController::isMakingEmergencyCall() const
{
    auto host = emergencyCallController_;
    if (!host || !host->isViewLoaded())
        return false;
    auto view = lockScreenView();
    return host->view()->superview() && view && view->currentPage() == HTLockScreenPagePasscode;
}
