#pragma once

#include "foundation/FNCallRecorder.h"

// The sibling foundation framework's eraser: it takes the device over to erase its data partition
// (or wipe and brick it). The simulated device erases nothing; every request is recorded.
class HTFObliterationController {
public:
    static void markObliterationStart();
    static void wipeAndBrickShowingProgress(bool showProgress);
    static void obliterateDataPartitionShowingProgressSkipDataObliterationEraseDataPlan(bool showProgress, bool skipDataObliteration,
                                                                                       bool eraseDataPlan);
    static FNCallRecorder& recorder();
};
