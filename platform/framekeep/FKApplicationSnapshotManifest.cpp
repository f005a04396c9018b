#include "framekeep/FKApplicationSnapshotManifest.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKStatusBarSettings.h"

#include <algorithm>

bool FKApplicationSnapshotPredicate::matches(const FKApplicationSnapshot& snapshot) const
{
    const std::int64_t type = snapshot.contentType();
    if (type < 0 || type > 31 || !(contentTypeMask & (1u << type)))
        return false;
    if (name && *name != snapshot.name())
        return false;
    if (referenceSize && *referenceSize != snapshot.referenceSize())
        return false;
    const int orientation = snapshot.interfaceOrientation();
    return !interfaceOrientationMask || (orientation >= 0 && orientation < 32 && (*interfaceOrientationMask & (1u << orientation)));
}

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

std::string FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(const std::string& bundleIdentifier)
{
    return FNPathByAppendingComponent(snapshotsPathForBundleIdentifier(bundleIdentifier), "Manifest.plist");
}

void FKApplicationSnapshotManifest::deleteAllSystemSnapshots()
{
    FNLogDebug("Deleting all system snapshots");
    FNFileManager::defaultManager()->removeItemAtPath(systemSnapshotsPath());
}

FKApplicationSnapshotManifest::FKApplicationSnapshotManifest(std::string bundleIdentifier)
    : bundleIdentifier_(std::move(bundleIdentifier))
{
    readManifest();
}

void FKApplicationSnapshotManifest::readManifest()
{
    const std::string path = manifestPathForBundleIdentifier(bundleIdentifier_);
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return;
    std::string error;
    const auto manifest = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
    const FNValue::Array* entries = manifest ? manifest->asArray() : nullptr;
    if (!entries) {
        FNLog("Snapshot manifest of %@ could not be read: %@", FNLogQuoted(bundleIdentifier_),
              manifest ? std::string("not an array") : error);
        return;
    }
    const std::string folder = snapshotsPathForBundleIdentifier(bundleIdentifier_);
    std::size_t index = 0;
    for (const FNValue& entry : *entries) {
        const std::size_t at = index++;
        const auto file = entry["File"].asString();
        const auto group = entry["Group"].asString();
        const double width = entry["Width"].doubleValue(-1), height = entry["Height"].doubleValue(-1);
        const std::int64_t orientation = entry["Orientation"].integerValue(1);
        const double scale = entry["Scale"].doubleValue(1);
        if (!file || file->empty() || !group || !(width > 0) || !(height > 0) || orientation < 1 || orientation > 4 ||
            !(scale > 0)) {
            FNLog("Skipped snapshot %@ of %@: it does not say what it is", FNLogQuoted(std::to_string(at)),
                  FNLogQuoted(bundleIdentifier_));
            continue;
        }
        auto snapshot = std::make_shared<FKApplicationSnapshot>(FNSize{width, height}, int(orientation), scale);
        snapshot->setGroupID(std::string(*group));
        // The file must lie beside the manifest.
        snapshot->setPath(FNPathByAppendingComponent(folder, FNLastPathComponent("/" + std::string(*file))));
        if (const auto name = entry["Name"].asString())
            snapshot->setName(std::string(*name));
        snapshot->setContentType(entry["ContentType"].integerValue(2));
        if (const auto frame = entry["ContentFrame"].asString())
            if (auto rect = FNRectFromString(std::string(*frame)))
                snapshot->setContentFrame(*rect);
        if (entry.contains("StatusBarStyle") || entry.contains("StatusBarHidden"))
            snapshot->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(entry["StatusBarStyle"].integerValue(0),
                                                                                 entry["StatusBarHidden"].boolValue(false)));
        snapshot->setImageOpaque(entry["Opaque"].boolValue(true));
        snapshot->setRequiredOSVersion(entry["RequiredOSVersion"].stringValue());
        if (const auto scheme = entry["Scheme"].asString())
            snapshot->setScheme(std::string(*scheme));
        snapshots_.push_back(std::move(snapshot));
    }
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
FKApplicationSnapshotManifest::snapshotsForGroupIDMatchingPredicate(const std::string& groupID,
                                                                    const FKApplicationSnapshotPredicate& predicate) const
{
    std::vector<std::shared_ptr<FKApplicationSnapshot>> found;
    for (const auto& snapshot : snapshots_)
        if (snapshot->groupID() == groupID && predicate.matches(*snapshot))
            found.push_back(snapshot);
    return found;
}

void FKApplicationSnapshotManifest::addSnapshot(const std::shared_ptr<FKApplicationSnapshot>& snapshot)
{
    if (snapshot && std::find(snapshots_.begin(), snapshots_.end(), snapshot) == snapshots_.end())
        snapshots_.push_back(snapshot);
}

void FKApplicationSnapshotManifest::deleteSnapshots(const std::vector<std::shared_ptr<FKApplicationSnapshot>>& snapshots)
{
    std::erase_if(snapshots_, [&snapshots](const auto& snapshot) {
        return std::find(snapshots.begin(), snapshots.end(), snapshot) != snapshots.end();
    });
}

void FKApplicationSnapshotManifest::deleteSnapshotsForGroupIDMatchingPredicate(const std::string& groupID,
                                                                               const FKApplicationSnapshotPredicate& predicate)
{
    deleteSnapshots(snapshotsForGroupIDMatchingPredicate(groupID, predicate));
}
