#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The installation log the application library keeps of every install and removal step, whoever
// took it: each step names its log (1 installs, 2 removals), its step number, whether it went
// well, the application and what happened. The newest steps are kept for the running system (the
// oldest go past the bound) and each goes to the system log as it comes. Thread-safe.
class SHAppLibraryLogger : public FNObject {
public:
    struct Step {
        int log = 0;
        int step = 0;
        bool success = false;
        std::string bundleID;
        std::string description;
    };
    static constexpr std::size_t kMaximumSteps = 256;
    // The logs a step goes to: installs (and updates), and removals that install nothing.
    static constexpr int kInstallationLog = 1;
    static constexpr int kRemovalLog = 2;

    static std::shared_ptr<SHAppLibraryLogger> sharedInstance();

    void logToAggregateInstallationLogStepSuccessBundleIDDescription(int log, int step, bool success,
                                                                     const std::string& bundleID,
                                                                     const std::string& description);
    // Oldest first.
    std::vector<Step> steps() const;
    std::vector<Step> stepsForBundleID(const std::string& bundleID) const;

private:
    mutable std::mutex mutex_;
    std::deque<Step> steps_;
};
