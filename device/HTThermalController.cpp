#include "device/HTThermalController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTThermalController> HTThermalController::sharedInstance()
{
    static FNProcessWide<HTThermalController> shared;
    return shared.get();
}

void HTThermalController::_thermalDidReport(int level, bool inSunlight)
{
    if (level == level_ && inSunlight == inSunlight_)
        return;
    level_ = level;
    inSunlight_ = inSunlight;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTThermalConditionsDidChangeNotification);
}
