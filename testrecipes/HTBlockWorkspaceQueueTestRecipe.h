#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class FNTimer;
class SHWorkspaceEventQueueLock;

// "Block workspace queue for 2 seconds": volume up holds the workspace event queue for 2 seconds
// (a further press starts the 2 seconds again without a gap); volume down lets it go at once.
class HTBlockWorkspaceQueueTestRecipe : public FNObject, public HTTestRecipe {
public:
    static constexpr double kBlockDuration = 2.0;
    static std::string title() { return "Block workspace queue for 2 seconds"; }
    ~HTBlockWorkspaceQueueTestRecipe() override;

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

    void blockTimerDidFire();

private:
    std::shared_ptr<SHWorkspaceEventQueueLock> queueLock_;
    std::shared_ptr<FNTimer> blockTimer_;
};
