#include "telephony/HTInCallAlertManager.h"

#include "core/Hearth.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTInCallAlertManager> HTInCallAlertManager::sharedInstance()
{
    static FNProcessWide<HTInCallAlertManager> shared;
    return shared.get();
}

void HTInCallAlertManager::maybeLockUIAfterCallEnded()
{
    if (!endingCallForLockButtonPress_)
        return;
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->lockAfterCall();
}
