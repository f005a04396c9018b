#pragma once

#include "statusbar/HTStatusBarStateProvider.h"

#include <memory>

// The record of the tablet lock screen's fake status bar with the time: the aggregator's own,
// so the time stays on it while the main bar's provider leaves the time out. Main thread.
class HTLockScreenFakeStatusBarStateProvider : public HTStatusBarStateProvider {
public:
    // Joined to the aggregator.
    static std::shared_ptr<HTLockScreenFakeStatusBarStateProvider> make();
};
