#include "framekeep/FKApplicationSnapshotManifest.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"

std::string FKApplicationSnapshotManifest::storagePath()
{
    return FNPathByAppendingComponent(FNDevice::cachesDirectory(), "Framekeep");
}

std::string FKApplicationSnapshotManifest::systemSnapshotsPath()
{
    return FNPathByAppendingComponent(storagePath(), "System");
}

std::string FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(const std::string& bundleIdentifier)
{
    return FNPathByAppendingComponent(FNPathByAppendingComponent(storagePath(), "Applications"),
                                      FNLastPathComponent("/" + bundleIdentifier));
}

void FKApplicationSnapshotManifest::deleteAllSystemSnapshots()
{
    FNLogDebug("Deleting all system snapshots");
    FNFileManager::defaultManager()->removeItemAtPath(systemSnapshotsPath());
}
