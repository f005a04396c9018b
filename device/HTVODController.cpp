/*
 * Prelaunches the music application when the rentals property list has at least one entry. The
 * process-wide instance checks on construction and again on each rental-added notification,
 * delivered on the main queue. The check is static and keeps no state, so each run reads the list
 * anew.
 */
#include "device/HTVODController.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "support/SPPaths.h"
#include "workspace/HTWorkspaceRequests.h"

namespace {

constexpr const char* kRentalAddedNotification = "com.varnel.melodeonstored.RentalAdded";

} // namespace

std::shared_ptr<HTVODController> HTVODController::sharedInstance()
{
    static FNProcessWide<HTVODController> shared;
    return shared.get();
}

HTVODController::HTVODController()
{
    // Registering before the first check leaves no gap in which an added rental goes unnoticed.
    // The handler captures nothing, so it does not depend on the instance.
    rentalAddedToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(kRentalAddedNotification, FNQueue::main(),
                                                                           [](int) { _launchTunixIfNecessary(); });
    _launchTunixIfNecessary();
}

HTVODController::~HTVODController()
{
    if (rentalAddedToken_)
        FCNotifyCenter::sharedInstance()->cancel(*rentalAddedToken_);
}

std::string HTVODController::rentalsPath()
{
    std::string path = SPSharedResourcesDirectory();
    for (const char* component : {"Media", "Melodeon_Control", "Melodeon", "Rentals.plist"})
        path = FNPathByAppendingComponent(path, component);
    return path;
}

void HTVODController::_launchTunixIfNecessary()
{
    std::string error;
    const auto rentals = FNPropertyListSerialization::propertyListWithContentsOfFile(rentalsPath(), nullptr, &error);
    if (!rentals || !rentals->isDictionary()) {
        // A null result without error text returns silently; a read error or a wrong top-level
        // type is logged.
        if (rentals || !error.empty())
            FNLogDebug("No rentals to look after: %s", rentals ? "the rentals list is not a dictionary" : error);
        return;
    }
    const FNValue& list = (*rentals)["Rentals"];
    // The list may be an array or a dictionary; another type or an empty container launches
    // nothing.
    if (!(list.isArray() || list.isDictionary()) || list.count() == 0)
        return;
    FNLogDebug("Launching Tunix for rentals");
    HTWorkspacePrelaunchMusicApplication();
}
