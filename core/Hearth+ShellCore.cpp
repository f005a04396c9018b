#include "core/Hearth.h"

#include "core/HTUIController.h"
#include "device/HTOrientationLockManager.h"
#include "gestures/HTReachabilityManager.h"
#include "gestures/HTTouchRegionManager.h"
#include "workspace/HTMainWorkspace.h"
#include "keelson/KLSHIDServices.h"

void Hearth::_launchCreateUIController()
{
    HTUIController::sharedInstance();
}

void Hearth::_launchRestoreRotationLock()
{
    HTOrientationLockManager::sharedInstance()->restoreStateFromPrefs();
}

void Hearth::_launchReceiveDeviceOrientationEvents()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    KLSHIDServicesSetDeviceOrientationEventHandler([weakSelf](int orientation) {
        if (auto self = weakSelf.lock())
            self->_handleDeviceOrientationChangedEvent(orientation);
    });
}

void Hearth::_launchCreateTouchRegionManager()
{
    HTTouchRegionManager::sharedInstance();
}

void Hearth::_launchStartReachability()
{
    HTReachabilityManager::sharedInstance()->addObserver(HTMainWorkspace::sharedInstance());
}
