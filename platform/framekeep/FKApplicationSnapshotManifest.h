#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FKApplicationSnapshot;
struct FKApplicationSnapshotFetchRequest;
class FKApplicationSnapshotGenerationContext;
class FKSnapshotDataProvider;
class FKSnapshotDataProviderContext;
class FNQueue;
class SHSceneSnapshot;

// Which snapshots of a group a query or a deletion selects; an open field selects any.
struct FKApplicationSnapshotPredicate {
    // Bit 1 << content type per wanted kind.
    std::uint32_t contentTypeMask = ~0u;
    // Set: only snapshots of exactly that name (none: the unnamed ones).
    std::optional<std::optional<std::string>> name;
    std::optional<FNSize> referenceSize;
    // Bit 1 << orientation per wanted orientation.
    std::optional<std::uint32_t> interfaceOrientationMask;
    std::optional<bool> fullScreen;
    std::optional<double> imageScale;
    // Bit per accepted status-bar state (FKStatusBarStateMaskForSettings).
    std::uint32_t statusBarStateMask = ~0u;

    bool matches(const FKApplicationSnapshot& snapshot) const;
};

// The launch-image and snapshot service's record of one application's snapshots. Snapshots live in
// the device's caches: one folder per application, and one for the snapshots the system keeps
// itself. An application's folder lists what it holds in "Manifest.plist", an
// array of one dictionary per picture: "File" (a PNG beside the manifest), "Group" (the scene
// identifier), "Width" and "Height" (reference size in points), and optionally "Name",
// "ContentType" (0 scene content, 1 generated launch image, 2 static launch image; 2 when
// absent), "Orientation" (1 when absent), "Scale" (1), "ContentFrame" ("{{x, y}, {w, h}}"),
// "StatusBarStyle" and "StatusBarHidden", "Opaque" (YES), "Scheme", "RequiredOSVersion",
// "FullScreen", "Created" and "Expires" (absolute times) and "Variants" (identifier to file).
// Entries that do not say what they are are skipped with a log line. Snapshots generated without
// a file are kept in memory only. Changes are made inside access transactions, run one at a time
// on the service's queue, and the manifest is written (atomically) when one ends; a manifest that
// could not be read is never written over. Snapshots past their expiration are no longer handed
// out and leave the manifest at its next write. Safe from any thread.
class FKApplicationSnapshotManifest : public FNObject {
public:
    using PredicateBuilder = std::function<void(FKApplicationSnapshotPredicate& predicate)>;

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
    // NO when a manifest was there but could not be read (it is kept as it is).
    bool isReadable() const
    {
        std::lock_guard lock(mutex_);
        return !unreadable_;
    }
    // The folder of the application's pictures and manifest.
    std::string containerPath() const { return snapshotsPathForBundleIdentifier(bundleIdentifier_); }
    // In the manifest's order, snapshots added later after them; expired ones are left out.
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshotsForGroupIDMatchingPredicate(
        const std::string& groupID, const FKApplicationSnapshotPredicate& predicate = {}) const;
    std::vector<std::shared_ptr<FKApplicationSnapshot>> allSnapshots() const;
    // The group's snapshots matching the request's predicate, in the order of its sort
    // descriptors (the manifest's order among equals). When none is stored and the request has a
    // fallback context, the launch image the service generates from it within its time-out (not
    // kept: the launch interface draws it again when asked); nothing when the service takes longer.
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshotsForGroupIDFetchRequest(
        const std::string& groupID, const FKApplicationSnapshotFetchRequest& request);
    // A new snapshot in the group, kept in memory.
    void addSnapshot(const std::shared_ptr<FKApplicationSnapshot>& snapshot);
    // A new snapshot of the group; it joins the manifest when its image is generated.
    std::shared_ptr<FKApplicationSnapshot> createSnapshotWithGroupID(const std::string& groupID) const;
    // A new variant of the snapshot under the identifier (replacing one there); none without a snapshot.
    std::shared_ptr<FKApplicationSnapshot> createVariantForSnapshotWithIdentifier(const std::shared_ptr<FKApplicationSnapshot>& snapshot,
                                                                                 const std::string& identifier);
    // Takes the provider's image into the snapshot (with its scale and opacity) and, when asked,
    // writes it as a PNG beside the manifest. The generation block runs once the image exists, the
    // save block once its file is written, both on the caller's thread. NO (and no block) when the
    // provider gives no image.
    bool generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
        const std::shared_ptr<FKApplicationSnapshot>& snapshot, FKSnapshotDataProvider& provider, bool writeToFile,
        const std::function<void(const std::shared_ptr<FKApplicationSnapshot>&)>& didGenerateImage,
        const std::function<void(const std::shared_ptr<FKApplicationSnapshot>&)>& didSaveImage);
    // Records the snapshot with the picture of the file at the device path (a PNG, copied beside the
    // manifest), at the context's scale and opacity. NO, with a log line and nothing recorded, for a
    // file that is missing, too large or no picture.
    bool saveSnapshotAtPathWithContext(const std::shared_ptr<FKApplicationSnapshot>& snapshot, const std::string& path,
                                       const std::shared_ptr<FKSnapshotDataProviderContext>& context);
    // Writes the manifest's records to its storage now.
    void archive();
    // Runs the body on the service's queue, alone among this manifest's transactions, then writes
    // the manifest if it changed and calls the completion there.
    void beginSnapshotAccessTransactionCompletion(std::function<void()> body, std::function<void()> completion);
    void deleteSnapshots(const std::vector<std::shared_ptr<FKApplicationSnapshot>>& snapshots);
    void deleteSnapshotsForGroupIDMatchingPredicate(const std::string& groupID, const FKApplicationSnapshotPredicate& predicate);
    // In every group, or in one, the snapshots matching the predicate the builder fills in.
    void deleteSnapshotsUsingPredicateBuilder(const PredicateBuilder& builder);
    void deleteSnapshotsForGroupIDPredicateBuilder(const std::string& groupID, const PredicateBuilder& builder);
    // A new snapshot (not yet saved) described from a picture the scene server took of a scene it
    // has: in the scene's group, named, with the picture's orientation, size and status bar; one
    // neither full screen nor named holds for at most 480 seconds. None for a scene it does not have.
    std::shared_ptr<FKApplicationSnapshot> createSnapshotForSceneSnapshotWithName(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot,
                                                                                const std::optional<std::string>& name) const;
    // The name a snapshot is filed under: without a ".png" ending; none for an empty one.
    static std::optional<std::string> normalizeSnapshotName(const std::optional<std::string>& name);
    // Forgets every snapshot; the caller has removed the folder.
    void _forgetAllSnapshots();

    // The queue access transactions run on.
    static const std::shared_ptr<FNQueue>& accessQueue();

    // NO when the application's manifest on disk is, byte for byte, the one this process last wrote
    // and it holds no generated launch image of the group at that reference size; none when that
    // cannot be told without reading the manifest in full (another writer, removed, damaged, or it
    // holds one).
    static std::optional<bool> writtenManifestLacksGeneratedLaunchImage(const std::string& bundleIdentifier,
                                                                        const std::string& groupID, FNSize referenceSize);

private:
    void readManifest();
    std::shared_ptr<FKApplicationSnapshot> generateLaunchImageForGroupIDContext(const std::string& groupID,
                                                                                const FKApplicationSnapshotGenerationContext& context);
    // In the group, or in every group without one.
    void deleteSnapshotsInGroupPredicateBuilder(const std::string* groupID, const PredicateBuilder& builder);
    // Outside a transaction at once; inside one when it ends.
    void noteChanged();
    void writeManifestIfNeeded();
    std::string nextFileName();

    const std::string bundleIdentifier_;
    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshots_;
    bool unreadable_ = false;
    bool changed_ = false;
    int transactionDepth_ = 0;
    std::uint64_t fileCounter_ = 0;
};
