#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FKApplicationSnapshot;

// Which snapshots of a group a query or a deletion selects; an open field selects any.
struct FKApplicationSnapshotPredicate {
    // Bit 1 << content type per wanted kind.
    std::uint32_t contentTypeMask = ~0u;
    // Set: only snapshots of exactly that name (none: the unnamed ones).
    std::optional<std::optional<std::string>> name;
    std::optional<FNSize> referenceSize;
    // Bit 1 << orientation per wanted orientation.
    std::optional<std::uint32_t> interfaceOrientationMask;

    bool matches(const FKApplicationSnapshot& snapshot) const;
};

// The launch-image and snapshot service's record of one application's snapshots. Snapshots live in
// the device's caches: one folder per application, and one for the snapshots the system keeps
// of its own applications. An application's folder lists what it holds in "Manifest.plist", an
// array of one dictionary per picture: "File" (a PNG beside the manifest), "Group" (the scene
// identifier), "Width" and "Height" (reference size in points), and optionally "Name",
// "ContentType" (0 scene content, 1 generated launch image, 2 static launch image; 2 when
// absent), "Orientation" (1 when absent), "Scale" (1), "ContentFrame" ("{{x, y}, {w, h}}"),
// "StatusBarStyle" and "StatusBarHidden", "Opaque" (YES), "Scheme" and "RequiredOSVersion". Entries that
// do not say what they are are skipped with a log line. Snapshots taken while the shell runs are
// kept in memory. Main thread only.
class FKApplicationSnapshotManifest : public FNObject {
public:
    // Device path of the service's storage, and of the system's own snapshots inside it.
    static std::string storagePath();
    static std::string systemSnapshotsPath();
    static std::string snapshotsPathForBundleIdentifier(const std::string& bundleIdentifier);
    static std::string manifestPathForBundleIdentifier(const std::string& bundleIdentifier);

    // Removes every snapshot the system keeps; applications' own snapshots stay.
    static void deleteAllSystemSnapshots();

    // Reads the application's manifest; a missing one is an empty manifest, a damaged one too
    // (with a log line).
    explicit FKApplicationSnapshotManifest(std::string bundleIdentifier);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // In the manifest's order, snapshots added later after them.
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshotsForGroupIDMatchingPredicate(
        const std::string& groupID, const FKApplicationSnapshotPredicate& predicate = {}) const;
    std::vector<std::shared_ptr<FKApplicationSnapshot>> allSnapshots() const { return snapshots_; }
    // A new snapshot in the group, kept in memory.
    void addSnapshot(const std::shared_ptr<FKApplicationSnapshot>& snapshot);
    void deleteSnapshots(const std::vector<std::shared_ptr<FKApplicationSnapshot>>& snapshots);
    void deleteSnapshotsForGroupIDMatchingPredicate(const std::string& groupID, const FKApplicationSnapshotPredicate& predicate);

private:
    void readManifest();

    const std::string bundleIdentifier_;
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshots_;
};
