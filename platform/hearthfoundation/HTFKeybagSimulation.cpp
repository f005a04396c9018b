#include "hearthfoundation/HTFKeybagSimulation.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTFKeybagSimulation> HTFKeybagSimulation::sharedInstance()
{
    static FNProcessWide<HTFKeybagSimulation> keybag;
    return keybag.get();
}

void HTFKeybagSimulation::setLockState(int state)
{
    if (state_.exchange(state) == state)
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTFKeybagLockStateDidChangeNotification, shared_from_this(), FNValue::dictionary({{"State", state}}));
}

void HTFKeybagSimulation::followDeviceLock(bool passcodeSet, bool passcodeLocked)
{
    setLockState(!passcodeSet ? HTFKeybagStateDisabled : passcodeLocked ? HTFKeybagStateLocked : HTFKeybagStateUnlocked);
}
