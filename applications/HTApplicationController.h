#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class HTApplication;

// The registry of installed applications, and which of them run in which process.
class HTApplicationController : public FNObject {
public:
    // Made on first call (on the main thread, at its place in the launch).
    static std::shared_ptr<HTApplicationController> sharedInstance();
    // The registry, or nullptr while it has not been made; makes nothing. Any thread.
    static std::shared_ptr<HTApplicationController> sharedInstanceIfExists();

    // The running application whose process has the id; nullptr when none has. Any thread.
    std::shared_ptr<HTApplication> applicationWithPid(std::int32_t pid) const;
    std::vector<std::shared_ptr<HTApplication>> runningApplications() const;

    // The workspace reports here when an application's process starts and ends.
    void _applicationProcessDidLaunch(const std::shared_ptr<HTApplication>& application, std::int32_t pid);
    void _applicationProcessDidExit(const std::shared_ptr<HTApplication>& application);

    // Flags set before the registry first loads its applications, consumed by that load.
    static void _setClearSystemAppSnapshotsWhenLoaded(bool flag);
    static void _setClearAllLegacySnapshotsWhenLoaded(bool flag);
    static bool clearSystemAppSnapshotsWhenLoaded();
    static bool clearAllLegacySnapshotsWhenLoaded();

private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::shared_ptr<HTApplication>> runningByPid_;
};
