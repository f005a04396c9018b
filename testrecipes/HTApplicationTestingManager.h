#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Remembers the performance test the shell is running, so that the paths it drives can mark
// their steps for the measurement.
class HTApplicationTestingManager : public FNObject {
public:
    static std::shared_ptr<HTApplicationTestingManager> sharedInstance();

    // The name of the running performance test; none when no test runs.
    std::optional<std::string> currentTestName() const;
    void setCurrentTestName(std::optional<std::string> name);
    // The page-scroll sub-test now running in the icon-list scroll test.
    std::optional<std::string> scrollTestActiveSubtest() const;
    void setScrollTestActiveSubtest(std::optional<std::string> name);

private:
    mutable std::mutex mutex_;
    std::optional<std::string> currentTestName_;
    std::optional<std::string> scrollTestActiveSubtest_;
};
