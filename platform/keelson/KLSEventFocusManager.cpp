#include "keelson/KLSEventFocusManager.h"

#include "foundation/FNProcessState.h"
#include "keelson/KLSServerSimulation.h"

std::shared_ptr<KLSEventFocusManager> KLSEventFocusManager::sharedInstance()
{
    static FNProcessWide<KLSEventFocusManager> manager;
    return manager.get();
}

void KLSEventFocusManager::setSystemAppControlsFocusOnMainDisplay(bool controls)
{
    KLSServerSimulation::recordingCall("KLSEventFocusSetSystemAppControlsFocusOnMainDisplay", {controls});
    std::lock_guard lock(mutex_);
    systemAppControlsFocus_ = controls;
}

bool KLSEventFocusManager::systemAppControlsFocusOnMainDisplay() const
{
    std::lock_guard lock(mutex_);
    return systemAppControlsFocus_;
}
