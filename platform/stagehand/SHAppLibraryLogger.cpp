/*
 * Keeps the latest installation and removal steps in a bounded queue and sends each to the debug
 * log. Readers copy under the mutex that writers hold, so a returned vector does not change as
 * other threads add steps.
 */
#include "stagehand/SHAppLibraryLogger.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<SHAppLibraryLogger> SHAppLibraryLogger::sharedInstance()
{
    static FNProcessWide<SHAppLibraryLogger> shared;
    return shared.get();
}

void SHAppLibraryLogger::logToAggregateInstallationLogStepSuccessBundleIDDescription(int log, int step, bool success,
                                                                                   const std::string& bundleID,
                                                                                   const std::string& description)
{
    // Logged before the lock is taken, so other threads do not wait for the log.
    FNLogDebug("Installation log %d step %d %@ %@: %@", log, step, success ? "succeeded" : "failed", bundleID, description);
    std::lock_guard lock(mutex_);
    steps_.push_back(Step{log, step, success, bundleID, description});
    // Each call adds one step, so dropping one is enough: the 257th pushes out the first.
    if (steps_.size() > kMaximumSteps)
        steps_.pop_front();
}

std::vector<SHAppLibraryLogger::Step> SHAppLibraryLogger::steps() const
{
    std::lock_guard lock(mutex_);
    return {steps_.begin(), steps_.end()};
}

std::vector<SHAppLibraryLogger::Step> SHAppLibraryLogger::stepsForBundleID(const std::string& bundleID) const
{
    std::vector<Step> found;
    std::lock_guard lock(mutex_);
    for (const auto& step : steps_)
        if (step.bundleID == bundleID)
            found.push_back(step);
    return found;
}
