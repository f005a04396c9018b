#pragma once

#include "foundation/FNValue.h"

#include <vector>

// Hands the phone's main screen and car screen pictures (PNG data; empty when there is none) to
// the car accessory services, which gather them with their own records for diagnostics. Any
// thread.
void VHCollectAutocastDiagnosticsWithScreenshots(FNData mainScreenshot, FNData carScreenshot);

// What the simulated services were handed, oldest first.
struct VHAutocastDiagnosticsCollection {
    FNData mainScreenshot;
    FNData carScreenshot;
};
std::vector<VHAutocastDiagnosticsCollection> VHCollectedAutocastDiagnosticsForSimulation();
