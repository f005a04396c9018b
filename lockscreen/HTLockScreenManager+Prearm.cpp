#include "lockscreen/HTLockScreenManager.h"

#include "core/HTSetupManager.h"
#include "foundation/FNLog.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "telephony/HTTelephonyManager.h"

namespace {

// The aggregate lock state of a device that is blocked and nothing else.
constexpr HTAggregateLockState kPrearmBlockedAloneLockState = 4;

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

// No payment interface can be presented on this device, so a fired trigger only consumes the touch.
void HTLockScreenManager::triggerDidFire(HTPaycardPrearmTrigger&)
{
    const bool inSetup = HTSetupManager::sharedInstance()->isInSetupMode();
    if (inSetup || !isUILocked() || HTLockStateAggregator::sharedInstance()->lockState() == kPrearmBlockedAloneLockState ||
        prearmTelephoneCallInProgress()) {
        FNLog("HTPaycardPrearmTrigger: IGNORING TRIGGERDIDFIRE (_presentingPaycardInterface: %s, _isUILocked: %s, inSteward: %s)",
              prearmYesNo(false), prearmYesNo(isUILocked()), prearmYesNo(inSetup));
        return;
    }
    FNLog("HTPaycardPrearmTrigger: CONSUME - DONT CARE ON FIRE");
    prearmSetMatchMode(1);
}

void HTLockScreenManager::triggerDidTimeoutForFingerOn(HTPaycardPrearmTrigger&)
{
    if (!isUILocked())
        return;
    FNLog("HTPaycardPrearmTrigger: CONSUME - TIMEOUT FINGER ON");
    prearmSetMatchMode(1);
}

// No identity match reaches the manager yet, so a lone press always hands the sensor back.
void HTLockScreenManager::triggerDidTimeoutForDoubleTap(HTPaycardPrearmTrigger&)
{
    if (!isUILocked())
        return;
    FNLog("HTPaycardPrearmTrigger: MATCH - TIMEOUT DOUBLE TAP WITH FINGER OFF");
    prearmSetMatchMode(0);
}
