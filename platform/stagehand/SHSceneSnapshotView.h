#pragma once

#include "toolkit/PWView.h"

#include <memory>

class SHSceneSnapshot;

// A view showing a scene snapshot at the size of its context's frame.
class SHSceneSnapshotView : public PWView {
public:
    // Holds an image view of the snapshot's pixels filling it.
    static std::shared_ptr<SHSceneSnapshotView> withSceneSnapshot(std::shared_ptr<SHSceneSnapshot> snapshot);
    explicit SHSceneSnapshotView(std::shared_ptr<SHSceneSnapshot> snapshot);

    const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot() const { return snapshot_; }

private:
    const std::shared_ptr<SHSceneSnapshot> snapshot_;
};
