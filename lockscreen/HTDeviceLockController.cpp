#include "lockscreen/HTDeviceLockController.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"

HTDeviceLockController::HTDeviceLockController()
{
    constexpr const char* path = "/home/Library/Security/DeviceLock.plist";
    std::string error;
    FNPropertyListFormat format;
    auto state = FNPropertyListSerialization::propertyListWithContentsOfFile(path, &format, &error);
    if (!state)
        return;
    if (!state->isDictionary()) {
        FNLog("Ignoring the device lock state in %@: not a dictionary", std::string(path));
        return;
    }
    passcodeSet_ = (*state)["PasscodeSet"].boolValue();
    blocked_ = (*state)["Blocked"].boolValue();
}

std::shared_ptr<HTDeviceLockController> HTDeviceLockController::sharedController()
{
    static FNProcessWide<HTDeviceLockController> controller;
    return controller.get();
}

void HTDeviceLockController::enablePasscodeLockImmediatelyIfNecessary()
{
    if (passcodeSet_)
        passcodeLocked_ = true;
}

void HTDeviceLockController::_notePasscodeUnlocked()
{
    passcodeLocked_ = false;
    unlockedOnce_ = true;
}
