#include "foundation/FNTemporaryDevice.h"
#include "framekeep/FKApplicationSnapshotManifest.h"

#include <gtest/gtest.h>

// Deleting the system's snapshots leaves every application's own snapshots in place.
TEST(FKApplicationSnapshotManifest, DeletingSystemSnapshotsKeepsApplicationSnapshots)
{
    FNTemporaryDevice device;
    device.write(FKApplicationSnapshotManifest::systemSnapshotsPath() + "/home.png", "x");
    const std::string own = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier("com.example.app");
    device.write(own + "/default.png", "y");
    FKApplicationSnapshotManifest::deleteAllSystemSnapshots();
    EXPECT_FALSE(device.exists(FKApplicationSnapshotManifest::systemSnapshotsPath()));
    EXPECT_TRUE(device.exists(own + "/default.png"));
    EXPECT_EQ(FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier("../../x"),
              "/home/Library/Caches/Framekeep/Applications/x");
}
