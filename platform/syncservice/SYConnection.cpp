/*
 * Turns a client's calls into direct changes of the shared sync service: its weak list of
 * connections and its count of low-battery notices.
 */
#include "syncservice/SYConnection.h"

#include "syncservice/SYSyncService.h"

std::shared_ptr<SYConnection> SYConnection::connection()
{
    return std::make_shared<SYConnection>();
}

void SYConnection::registerForStatus()
{
    SYSyncService::sharedInstance()->connections_.add(std::static_pointer_cast<SYConnection>(shared_from_this()));
}

void SYConnection::lowBatteryNotification()
{
    ++SYSyncService::sharedInstance()->lowBatteryNotices_;
}
