#include "testrecipes/HTReachabilityTestRecipe.h"

#include "foundation/FNNotificationCenter.h"

void HTReachabilityTestRecipe::handleVolumeIncrease()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(kDeactivatedNotification, nullptr);
}

void HTReachabilityTestRecipe::handleVolumeDecrease()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(kActivatedNotification, nullptr);
}
