#include "thermal/THThermal.h"

#include "foundation/FCNotifyCenter.h"

#include <limits>

int THThermalNotificationCurrentLevel()
{
    return static_cast<int>(FCNotifyCenter::sharedInstance()->stateForName(kTHThermalNotificationName));
}

int _THThermalNotificationLevelForBehavior(int behavior)
{
    switch (behavior) {
    case 2: return 10;
    case 4: return 20;
    case 8: return 30;
    case 9: return 40;
    default: return std::numeric_limits<int>::max();
    }
}

void THThermalSimulateLevel(int level)
{
    auto center = FCNotifyCenter::sharedInstance();
    center->setStateForName(kTHThermalNotificationName, static_cast<std::uint64_t>(level));
    center->post(kTHThermalNotificationName);
}
