/*
 * Turns each erase request into an entry in one process-wide call log, which callers read back
 * through the recorder.
 */
#include "hearthfoundation/HTFObliterationController.h"

#include "foundation/FNProcessState.h"

namespace {

// Registers a callback that empties the log, so requests from before a process-state reset do not
// linger.
const FNProcessStateReset kResetRecord([] { HTFObliterationController::recorder().clear(); });

} // namespace

void HTFObliterationController::markObliterationStart()
{
    recorder().record("markObliterationStart");
}

void HTFObliterationController::wipeAndBrickShowingProgress(bool showProgress)
{
    recorder().record("wipeAndBrickShowingProgress", {showProgress});
}

void HTFObliterationController::obliterateDataPartitionShowingProgressSkipDataObliterationEraseDataPlan(
    bool showProgress, bool skipDataObliteration, bool eraseDataPlan)
{
    // The flags are recorded in parameter order, so readers depend on their positions.
    recorder().record("obliterateDataPartition", {showProgress, skipDataObliteration, eraseDataPlan});
}

FNCallRecorder& HTFObliterationController::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
