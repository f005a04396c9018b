#include "lostdevice/LFDLFTXManager.h"

#include "deviceproperties/DQDeviceProperties.h"

std::shared_ptr<LFDLFTXManager> LFDLFTXManager::sharedInstance()
{
    static const std::shared_ptr<LFDLFTXManager> manager = std::make_shared<LFDLFTXManager>();
    return manager;
}

bool LFDLFTXManager::lostModeIsActive() const
{
    if (override_ >= 0)
        return override_ == 1;
    return DQCopyDeviceDescription()["LostMode"].boolValue();
}
