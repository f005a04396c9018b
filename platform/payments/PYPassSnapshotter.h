#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

class GXImage;

// Draws small pictures of the wallet's passes, for thumbnails of pass cards, and keeps them in a
// cache per pass. The simulated wallet draws each pass as a card face of its own colour; a pass it
// was told is missing gives no picture. Completions come later, never within the request. Every
// request and purge is recorded.
class PYPassSnapshotter : public FNObject {
public:
    using Completion = std::function<void(std::shared_ptr<GXImage> snapshot)>;

    void snapshotWithUniqueIDManifestHashSizeCompletion(const std::string& uniqueID, const std::string& manifestHash, FNSize size,
                                                        Completion completion);
    static void purgeCacheOfPassSnapshotsWithUinqueID(const std::string& uniqueID);

    // The simulation's control interface, process-wide.
    static void setPassMissingForSimulation(const std::string& uniqueID, bool missing);
    static FNCallRecorder& recorder();
};
