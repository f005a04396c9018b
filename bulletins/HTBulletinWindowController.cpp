#include "bulletins/HTBulletinWindowController.h"

#include "foundation/FNProcessState.h"

#include <algorithm>

std::shared_ptr<HTBulletinWindowController> HTBulletinWindowController::sharedInstance()
{
    static FNProcessWide<HTBulletinWindowController> shared;
    return shared.get();
}

void HTBulletinWindowController::setBusyForReason(bool busy, const std::string& reason)
{
    const auto found = std::find(busyReasons_.begin(), busyReasons_.end(), reason);
    if (busy) {
        if (found == busyReasons_.end())
            busyReasons_.push_back(reason);
        return;
    }
    if (found == busyReasons_.end())
        return;
    busyReasons_.erase(found);
    if (!busyReasons_.empty())
        return;
    // A client may make the window busy again (showing its banner); the others then wait on.
    busyClients_.forEach([this](const std::shared_ptr<HTBulletinWindowClient>& client) {
        if (busyReasons_.empty())
            client->bulletinWindowStoppedBeingBusy();
    });
}
