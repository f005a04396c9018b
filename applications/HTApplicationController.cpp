#include "applications/HTApplicationController.h"

namespace {

bool clearSystemAppSnapshots = false;
bool clearAllLegacySnapshots = false;

} // namespace

void HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(bool flag)
{
    clearSystemAppSnapshots = flag;
}

void HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(bool flag)
{
    clearAllLegacySnapshots = flag;
}

bool HTApplicationController::clearSystemAppSnapshotsWhenLoaded()
{
    return clearSystemAppSnapshots;
}

bool HTApplicationController::clearAllLegacySnapshotsWhenLoaded()
{
    return clearAllLegacySnapshots;
}
