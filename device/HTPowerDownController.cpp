#include "device/HTPowerDownController.h"

#include "core/HTDeviceClass.h"
#include "core/HTSetupManager.h"
#include "core/HTUIController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

HTPowerDownController::HTPowerDownController()
{
    // The observation lives exactly as long as the controller, on the main thread.
    lockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLockScreenUIDidLockNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>&) { _lockedOnTop(); });
    setSuppressesBanners(true);
}

HTPowerDownController::~HTPowerDownController()
{
    if (lockObservation_)
        lockObservation_->cancel();
    if (powerDownView_)
        powerDownView_->setDelegate({});
}

void HTPowerDownController::orderFront()
{
    HTWorkspaceActivateAlert(self());
}

void HTPowerDownController::orderOutWithCompletion(std::function<void()> completion)
{
    orderOutCompletion_ = std::move(completion);
    if (powerDownView_)
        powerDownView_->animateOut();
    else if (HTWorkspaceIsAlertActiveOrPending(self()))
        // Never shown (its activation still pending): nothing to animate, so it goes at once.
        powerDownViewAnimateOutCompleted(nullptr);
}

void HTPowerDownController::powerDown()
{
    if (auto delegate = delegate_.lock())
        delegate->powerDownRequested(self());
}

void HTPowerDownController::cancel()
{
    if (auto delegate = delegate_.lock())
        delegate->powerDownCanceled(self());
}

std::shared_ptr<HTAlertView> HTPowerDownController::alertDisplayViewWithSize(FNSize size)
{
    if (!powerDownView_) {
        powerDownView_ = HTPowerDownView::withFrame(FNRect::make(0, 0, size.width, size.height));
        powerDownView_->setDelegate(std::static_pointer_cast<HTPowerDownViewDelegate>(self()));
    } else {
        const FNPoint origin = powerDownView_->frame().origin;
        powerDownView_->setFrame(FNRect::make(origin.x, origin.y, size.width, size.height));
    }
    return powerDownView_;
}

bool HTPowerDownController::showsHearthStatusBar() const
{
    if (HTWorkspaceTopApplication())
        return HTWorkspaceAlertCount() >= 2;
    return true;
}

void HTPowerDownController::activate()
{
    HTAlert::activate();
    if (powerDownView_)
        powerDownView_->animateIn();
    orderOutCompletion_ = nullptr;
    std::weak_ptr<HTPowerDownController> weakSelf = self();
    FNQueue::main()->async([weakSelf] {
        if (auto controller = weakSelf.lock())
            controller->_restoreIconListIfNecessary();
    });
}

bool HTPowerDownController::isTabletInSetup() const
{
    return HTDeviceIsTablet() && HTSetupManager::sharedInstance()->isInSetupMode();
}

PWInterfaceOrientationMask HTPowerDownController::supportedInterfaceOrientations() const
{
    return isTabletInSetup() ? PWInterfaceOrientationMask(2) : HTAlert::supportedInterfaceOrientations();
}

bool HTPowerDownController::shouldAutorotate() const
{
    return isTabletInSetup() ? false : HTAlert::shouldAutorotate();
}

void HTPowerDownController::powerDownViewRequestCancel(const std::shared_ptr<HTPowerDownView>&)
{
    cancel();
}

void HTPowerDownController::powerDownViewRequestPowerDown(const std::shared_ptr<HTPowerDownView>&)
{
    powerDown();
}

void HTPowerDownController::powerDownViewAnimateOutCompleted(const std::shared_ptr<HTPowerDownView>&)
{
    auto keep = self();
    if (auto completion = std::exchange(orderOutCompletion_, nullptr))
        completion();
    if (auto view = std::exchange(powerDownView_, nullptr))
        view->setDelegate({});
    dismissAlert();
}

void HTPowerDownController::_restoreIconListIfNecessary()
{
    // Over the lock screen there are no icons to bring back: restoring them locks the interface
    // again, and that lock takes this alert down (_lockedOnTop).
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked())
        return;
    if (HTWorkspaceActiveAlert() == shared_from_this() && !HTWorkspaceHasStackedAlerts() && !HTWorkspaceTopApplication())
        HTUIController::sharedInstance()->restoreContentAndUnscatterIconsAnimated(false);
}

void HTPowerDownController::_lockedOnTop()
{
    auto me = self();
    if (!HTWorkspaceIsAlertActiveOrPending(me))
        return;
    HTWorkspaceDeactivateAlert(me);
    // Taken down without being ordered out: the view goes with the alert's display, and with it
    // what it holds (the status bar hidden, the lock screen's foreground, its timer).
    if (auto view = std::exchange(powerDownView_, nullptr))
        view->setDelegate({});
}
