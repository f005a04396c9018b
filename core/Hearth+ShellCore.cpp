#include "core/Hearth.h"

#include "applications/HTApplication.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTInterfaceOrientation.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "device/HTMediaController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FCNotifyCenter.h"
#include "gestures/HTReachabilityManager.h"
#include "gestures/HTTouchRegionManager.h"
#include "keelson/KLSHIDServices.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceHome.h"

void Hearth::_launchCreateUIController()
{
    HTUIController::sharedInstance();
    // Right after the interface controller: nil on a device without car support, otherwise it
    // takes car screens from now on.
    if (HTAurigaScreenManager::sharedInstance())
        HTMainWorkspace::sharedInstance()->_startObservingAuriga();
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

void Hearth::_launchUpdateRingerState()
{
    _updateRingerStateWithVisualsUpdatePreferenceRegister(ringerSwitchState_, false, false);
}

void Hearth::_launchRestoreRingerState()
{
    // A ringer switch has just set the mute; without one (or as a rotation lock) the saved state holds.
    auto media = HTMediaController::sharedInstance();
    const bool switchMutes = HTDeviceHasRingerSwitch() && !HTUsesHardwareSwitchAsOrientationLock();
    media->setRingerMuted(switchMutes ? media->isRingerMuted() : media->lastSavedRingerMutedState());
}

void Hearth::setNowPlayingInfoForProcessWithPID(const FNValue& info, std::int32_t pid)
{
    auto media = HTMediaController::sharedInstance();
    if (pid != 0 && nowPlayingProcessPID_ != 0 && pid != nowPlayingProcessPID_ && !media->isPlaying()) {
        auto front = HTWorkspaceFrontmostApplication();
        if (!front || front->pid() != pid)
            return;
    }
    const bool clear = pid == 0 || info.isNull();
    nowPlayingProcessPID_ = clear ? 0 : pid;
    media->setNowPlayingInfo(clear ? FNValue() : info);
    FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.nowPlayingAppChanged");
    if (HTUIController::isOnAC())
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetIdleTimerAndUndim(false);
}

void Hearth::_launchCreateTouchRegionManager()
{
    HTTouchRegionManager::sharedInstance();
}

void Hearth::_launchStartReachability()
{
    HTReachabilityManager::sharedInstance()->addObserver(HTMainWorkspace::sharedInstance());
}
