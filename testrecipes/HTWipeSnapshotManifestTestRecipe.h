#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Wipe Snapshot Manifest (most recent app)": volume up deletes every picture kept for the
// foreground applications (else for the most recent application of the switcher), launch images
// included; volume down does nothing.
class HTWipeSnapshotManifestTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Wipe Snapshot Manifest (most recent app)"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override {}
};
