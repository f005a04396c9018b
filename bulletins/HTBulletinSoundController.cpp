#include "bulletins/HTBulletinSoundController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

namespace {

FNProcessWide<HTBulletinSoundController>& soundController()
{
    static FNProcessWide<HTBulletinSoundController> controller;
    return controller;
}

} // namespace

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::sharedInstance() { return soundController().get(); }

std::shared_ptr<HTBulletinSoundController> HTBulletinSoundController::sharedInstanceIfExists()
{
    return soundController().getIfMade();
}

void HTBulletinSoundController::setQuietModeState(int state)
{
    if (state == quietModeState_)
        return;
    quietModeState_ = state;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTQuietModeStatusChangedNotification);
}
