#include "bulletins/HTBulletinSoundController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

namespace {

FNProcessWide<HTBulletinSoundController>& shared()
{
    static FNProcessWide<HTBulletinSoundController> controller;
    return controller;
}

} // namespace

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::sharedInstance() { return shared().get(); }

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::sharedInstanceIfExists()
{
    return shared().getIfMade();
}

void HTBulletinSoundController::setQuietModeState(int state)
{
    if (state == quietModeState_)
        return;
    quietModeState_ = state;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTQuietModeStatusChangedNotification);
}
