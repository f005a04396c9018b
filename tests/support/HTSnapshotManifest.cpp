/*
 * Fills the test device with picture files, each a byte copy of one icon read from the source tree
 * on the host.
 */
#include "support/HTSnapshotManifest.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "testsupport/TSDirectories.h"

#include <gtest/gtest.h>

// The entries have to be an array, each with its picture's file name under "File". A failed ASSERT
// leaves only this helper, so the test that called it runs on with the failure recorded.
void HTWriteSnapshotManifest(const std::string& bundleIdentifier, const FNValue& entries)
{
    const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(bundleIdentifier);
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(folder, true));
    auto png = FNDataWithContentsOfFileAtHostPath(TSSourceDirectory() + "/devices/demo-phone/Applications/Pacewell.app/Icon-60@2x.png");
    ASSERT_TRUE(png);
    for (const FNValue& entry : *entries.asArray())
        ASSERT_TRUE(FNDataWriteToFile(*png, FNPathByAppendingComponent(folder, entry["File"].stringValue())));
    // Written after the pictures, so once the manifest is there the files it names exist.
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
        entries, FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(bundleIdentifier), FNPropertyListFormat::XML));
}

void HTWriteBundleLaunchImage(const std::string& bundleFolder, const std::string& fileName)
{
    auto png = FNDataWithContentsOfFileAtHostPath(TSSourceDirectory() + "/devices/demo-phone/Applications/Pacewell.app/Icon-60@2x.png");
    ASSERT_TRUE(png);
    ASSERT_TRUE(FNDataWriteToFile(*png, "/Applications/" + bundleFolder + ".app/" + fileName));
}
