/*
 * Recognises the two activity types by exact match, and answers whether a call may show from one
 * process-wide simulation's flag, which starts out true.
 */
#include "telephony/TWCallQuillet.h"

#include "foundation/FNProcessState.h"

bool TWIsCallQuilletActivityType(const std::string& activityType)
{
    return activityType == kTWCallQuilletActivityType || activityType == kTWCallQuilletVideoActivityType;
}

bool TWShouldShowCallQuillet()
{
    return TWCallQuilletSimulation::sharedInstance()->shouldShowCallQuillet();
}

std::shared_ptr<TWCallQuilletSimulation> TWCallQuilletSimulation::sharedInstance()
{
    static FNProcessWide<TWCallQuilletSimulation> shared;
    return shared.get();
}
