#include "device/HTBacklightController.h"

#include "foundation/FNLog.h"

#include <mutex>

namespace {

std::shared_ptr<HTBacklightController>& instance()
{
    static std::shared_ptr<HTBacklightController> controller;
    return controller;
}

} // namespace

std::shared_ptr<HTBacklightController> HTBacklightController::sharedInstance()
{
    static std::once_flag once;
    std::call_once(once, [] { instance() = std::make_shared<HTBacklightController>(); });
    return instance();
}

std::shared_ptr<HTBacklightController> HTBacklightController::sharedInstanceIfExists()
{
    return instance();
}

void HTBacklightController::setIdleTimerDisabledForReason(bool disabled, const std::string& reason)
{
    if (reason.empty())
        return;
    if (disabled)
        idleTimerDisabledReasons_.insert(reason);
    else
        idleTimerDisabledReasons_.erase(reason);
    FNLog("%@ idle timer for reason: %@", disabled ? "Disabling" : "Enabling", reason);
}
