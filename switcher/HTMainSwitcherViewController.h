#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The app switcher's main view controller, as far as the rest of the shell asks it: the factor its
// cards shrink full-screen snapshots by.
class HTMainSwitcherViewController : public FNObject {
public:
    static std::shared_ptr<HTMainSwitcherViewController> sharedInstance();

    // The switcher shows cards at half the screen's size, so pictures are kept at that size.
    float scaleForDownscaledSnapshotGeneration() const { return 0.5f; }
};
