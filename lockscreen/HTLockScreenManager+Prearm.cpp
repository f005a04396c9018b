#include "lockscreen/HTLockScreenManager.h"

#include "core/HTCommon.h"
#include "core/HTSetupManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "telephony/HTTelephonyManager.h"

namespace {

// The aggregate lock state of a device that is blocked and nothing else.
constexpr HTAggregateLockState kPrearmBlockedAloneLockState = 4;
// The pre-arm's own presentation source; the dismissals it follows come from below 2.
constexpr int kPrearmPaymentSource = 0;

const char* prearmYesNo(bool value)
{
    return value ? "YES" : "NO";
}

bool prearmTelephoneCallInProgress()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCall();
}

// A matching sensor unlocks; a consumed touch keeps the finger for the payment interface.
void prearmSetMatchMode(int mode)
{
    HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(mode);
}

} // namespace

void HTLockScreenManager::noteMenuButtonDown()
{
    prearmTrigger_->menuButtonDown();
}

void HTLockScreenManager::noteMenuButtonUp()
{
    prearmTrigger_->menuButtonUp();
}

void HTLockScreenManager::triggerDidFire(HTPaycardPrearmTrigger&)
{
    const bool inSetup = HTSetupManager::sharedInstance()->isInSetupMode();
    if (presentingPaycardInterface_ || inSetup || !isUILocked() ||
        HTLockStateAggregator::sharedInstance()->lockState() == kPrearmBlockedAloneLockState || prearmTelephoneCallInProgress()) {
        FNLogDebug("HTPaycardPrearmTrigger: IGNORING TRIGGERDIDFIRE (_presentingPaycardInterface: %s, _isUILocked: %s, inSteward: %s)",
              prearmYesNo(presentingPaycardInterface_), prearmYesNo(isUILocked()), prearmYesNo(inSetup));
        return;
    }
    if (!PYPaymentService::contactlessInterfaceCanBePresentedFromSource(kPrearmPaymentSource)) {
        FNLogDebug("HTPaycardPrearmTrigger: CONSUME - DONT CARE ON FIRE");
        prearmSetMatchMode(1);
        return;
    }
    FNLogDebug("HTPaycardPrearmTrigger: PRESENTING PAYMENT INTERFACE");
    presentingPaycardInterface_ = true;
    justDismissedPaycardInterface_ = false;
    if (auto controller = HTSafeCast<HTLockScreenViewController>(lockScreenViewControllerIfExists()))
        controller->_handlePaycardPresentation();
    paymentService_->presentContactlessInterfaceForDefaultPassFromSourceCompletion(kPrearmPaymentSource, nullptr);
}

void HTLockScreenManager::triggerDidTimeoutForFingerOn(HTPaycardPrearmTrigger&)
{
    if (presentingPaycardInterface_ || !isUILocked())
        return;
    // The finger that rested while the interface went away is the one that dismissed it.
    if (justDismissedPaycardInterface_) {
        justDismissedPaycardInterface_ = false;
        return;
    }
    FNLogDebug("HTPaycardPrearmTrigger: CONSUME - TIMEOUT FINGER ON");
    prearmSetMatchMode(1);
}

// The sensor reports no resting finger to the manager, so a lone press with no match before it
// hands the sensor back.
void HTLockScreenManager::triggerDidTimeoutForDoubleTap(HTPaycardPrearmTrigger&)
{
    if (!presentingPaycardInterface_ && isUILocked()) {
        if (!didMatchBeforeTriggerTimeout_) {
            FNLogDebug("HTPaycardPrearmTrigger: MATCH - TIMEOUT DOUBLE TAP WITH FINGER OFF");
            prearmSetMatchMode(0);
        } else {
            FNLogDebug("HTPaycardPrearmTrigger: CONSUME - TIMEOUT DOUBLE TAP %s", "HAD MATCH");
            prearmSetMatchMode(1);
        }
    }
    didMatchBeforeTriggerTimeout_ = false;
}

void HTLockScreenManager::_handlePaycardDismissal()
{
    presentingPaycardInterface_ = false;
    justDismissedPaycardInterface_ = true;
    FNLogDebug("HTPaycardPrearmTrigger: MATCH - DISMISS");
    prearmSetMatchMode(0);
    if (auto controller = HTSafeCast<HTLockScreenViewController>(lockScreenViewControllerIfExists()))
        controller->_handlePaycardDismissal();
}

// Only the interface this manager brought up (sources 0 and 1) is its business.
void HTLockScreenManager::contactlessInterfaceDidDismissForPassesWithUniqueIdentifiersFromSource(const std::vector<std::string>&,
                                                                                               int source)
{
    FNLogDebug("HTPaycardPrearmTrigger: contactlessInterfaceDidDismissForPassesWithUniqueIdentifiers:fromSource:");
    std::weak_ptr<HTLockScreenManager> weakSelf = std::static_pointer_cast<HTLockScreenManager>(shared_from_this());
    FNQueue::main()->async([weakSelf, source] {
        if (auto self = weakSelf.lock(); self && source < 2)
            self->_handlePaycardDismissal();
    });
}

void HTLockScreenManager::paymentServiceReceivedInterruption()
{
    FNLogDebug("HTPaycardPrearmTrigger: paymentServiceReceivedInterruption");
    std::weak_ptr<HTLockScreenManager> weakSelf = std::static_pointer_cast<HTLockScreenManager>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock(); self && self->presentingPaycardInterface_)
            self->_handlePaycardDismissal();
    });
}
