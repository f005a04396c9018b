#include "lostdevice/LFDLFTXManager.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<LFDLFTXManager> LFDLFTXManager::sharedInstance()
{
    static FNProcessWide<LFDLFTXManager> manager;
    return manager.get();
}

bool LFDLFTXManager::lostModeIsActive() const
{
    if (override_ >= 0)
        return override_ == 1;
    return DQCopyDeviceDescription()["LostMode"].boolValue();
}

void LFDLFTXManager::disableLostModeFromRemoteRequest(bool remote)
{
    if (!lostModeIsActive())
        return;
    FNLog("Leaving lost mode (%s request)", remote ? "remote" : "local");
    override_ = 0;
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
}
