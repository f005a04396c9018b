/*
 * Answers snapshot requests by drawing a card whose colour is derived from the pass's identifier.
 * Whether the pass is missing and the size usable is settled during the request; drawing and
 * completion follow on the main queue. The manifest hash is only recorded and has no effect on the
 * picture.
 */
#include "payments/PYPassSnapshotter.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <functional>
#include <mutex>
#include <set>

namespace {

struct PassSnapshotterSimulation {
    std::mutex mutex;
    std::set<std::string> missing;
};

PassSnapshotterSimulation& passSnapshotterSimulation()
{
    static PassSnapshotterSimulation state;
    return state;
}

const FNProcessStateReset kResetPassSnapshotter([] {
    {
        std::lock_guard lock(passSnapshotterSimulation().mutex);
        passSnapshotterSimulation().missing.clear();
    }
    PYPassSnapshotter::recorder().clear();
});

// A card face: the pass's own colour, a darker band across its top.
std::shared_ptr<GXImage> passSnapshotterDraw(const std::string& uniqueID, FNSize size)
{
    const std::size_t hash = std::hash<std::string>{}(uniqueID);
    // Each channel takes one base 7 digit of the hash and lands between 0.25 and 0.85. A hash of
    // 100 has the digits 2, 0 and 2, giving 0.45, 0.25 and 0.45; the band then has 0.27, 0.15 and
    // 0.27.
    const GXColor face{0.25 + double(hash % 7) / 10, 0.25 + double((hash / 7) % 7) / 10, 0.25 + double((hash / 49) % 7) / 10, 1};
    GXContext context(size, 2, true);
    context.fill(face);
    context.fillRect(FNRect::make(0, 0, size.width, size.height / 4), GXColor{face.red * 0.6, face.green * 0.6, face.blue * 0.6, 1});
    return context.takeImage();
}

} // namespace

void PYPassSnapshotter::snapshotWithUniqueIDManifestHashSizeCompletion(const std::string& uniqueID, const std::string& manifestHash,
                                                                       FNSize size, Completion completion)
{
    recorder().record("snapshot", {uniqueID, manifestHash, size.width, size.height});
    bool missing;
    {
        // The lock covers only the lookup. Marking the pass missing later does not change a
        // request already made.
        std::lock_guard lock(passSnapshotterSimulation().mutex);
        missing = passSnapshotterSimulation().missing.count(uniqueID) > 0;
    }
    // A side of exactly 1024 is still drawn; zero, negative or larger sides give a null picture.
    const bool drawable = size.width > 0 && size.height > 0 && size.width <= 1024 && size.height <= 1024;
    FNQueue::main()->async([uniqueID, size, missing, drawable, completion = std::move(completion)] {
        // Without a completion nothing is drawn at all.
        if (completion)
            completion(missing || !drawable ? nullptr : passSnapshotterDraw(uniqueID, size));
    });
}

void PYPassSnapshotter::purgeCacheOfPassSnapshotsWithUinqueID(const std::string& uniqueID)
{
    // Nothing is cached here, so a purge only leaves its record.
    recorder().record("purge", {uniqueID});
}

void PYPassSnapshotter::setPassMissingForSimulation(const std::string& uniqueID, bool missing)
{
    std::lock_guard lock(passSnapshotterSimulation().mutex);
    if (missing)
        passSnapshotterSimulation().missing.insert(uniqueID);
    else
        passSnapshotterSimulation().missing.erase(uniqueID);
}

FNCallRecorder& PYPassSnapshotter::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
