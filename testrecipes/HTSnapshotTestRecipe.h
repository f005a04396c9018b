#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <string>

// "Snapshot Testing": volume up saves a snapshot of the frontmost application's main scene under
// the recipe's name; volume down deletes it.
class HTSnapshotTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr const char* kSnapshotName = "HTSnapshotTestRecipe";
    static constexpr int kRequestTypeSave = 1;
    static constexpr int kRequestTypeDelete = 2;
    static std::string title() { return "Snapshot Testing"; }

    void _sendRequestWithType(int type);

    // HTVolumePressBandit
    void handleVolumeIncrease() override { _sendRequestWithType(kRequestTypeSave); }
    void handleVolumeDecrease() override { _sendRequestWithType(kRequestTypeDelete); }
};
