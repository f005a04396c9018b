/*
 * Holds one shared pairing flag and posts a notification, with the registry as object, when it
 * changes.
 */
#include "bluetooth/TKPairedDeviceRegistry.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<TKPairedDeviceRegistry> TKPairedDeviceRegistry::sharedInstance()
{
    static FNProcessWide<TKPairedDeviceRegistry> shared;
    return shared.get();
}

void TKPairedDeviceRegistry::setPaired(bool paired)
{
    if (paired == paired_)
        return;
    // Stored before posting, so an observer calling isPaired() gets the new answer.
    paired_ = paired;
    FNNotificationCenter::defaultCenter()->postNotificationName(TKPairedDeviceRegistryPairingDidChangeNotification,
                                                                shared_from_this());
}
