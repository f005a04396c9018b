#pragma once

#include "foundation/FNObject.h"

#include <string>

// The launch-image and snapshot service's record of an application's snapshots. Snapshots live in
// the device's caches: one folder per application, and one for the snapshots the system keeps
// of its own applications.
class FKApplicationSnapshotManifest : public FNObject {
public:
    // Device path of the service's storage, and of the system's own snapshots inside it.
    static std::string storagePath();
    static std::string systemSnapshotsPath();
    static std::string snapshotsPathForBundleIdentifier(const std::string& bundleIdentifier);

    // Removes every snapshot the system keeps; applications' own snapshots stay.
    static void deleteAllSystemSnapshots();
};
