#include "applications/HTApplication.h"

#include "applications/HTApplicationInfo.h"
#include "device/HTBacklightController.h"
#include "foundation/FNFormat.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

bool HTApplication::isMosaicCapable() const
{
    return info_ && !info_->wantsFullScreen() && currentClassicMode_ <= 0;
}

bool HTApplication::shouldLaunchSuspendedAlways() const
{
    return info_ && info_->alwaysLaunchesSuspended();
}

bool HTApplication::suspendingUnsupported() const
{
    return info_ && info_->isAppSuspendingUnsupported();
}

bool HTApplication::behavesLikePhone() const
{
    return info_ && info_->behavesAsCaller();
}

bool HTApplication::hasViewServiceEntitlement() const
{
    return info_ && info_->hasViewServiceEntitlement();
}

void HTApplication::_terminationAssertionRemoved()
{
    if (terminationAssertionCount_ > 0)
        --terminationAssertionCount_;
}

void HTApplication::setBeingDebugged(bool debugged)
{
    if (debugged == isBeingDebugged_)
        return;
    isBeingDebugged_ = debugged;
    HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(true);
}

std::string HTApplication::sceneIdentifierForDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    if (!display || display->isMainDisplay())
        return bundleIdentifier_;
    return FNFormat("%@ - %@", bundleIdentifier_, SHSDisplay::_nameForDisplayType(display->type()));
}

std::string HTApplication::mainSceneID() const
{
    return sceneIdentifierForDisplay(SHDisplayManager::mainDisplay());
}
