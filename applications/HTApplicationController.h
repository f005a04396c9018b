#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HTApplication;

// The setup assistant's bundle identifier.
inline constexpr const char* HTSetupApplicationBundleIdentifier = "com.varnel.mauvelsteward";

// The registry of installed applications (every bundle in "/Applications" with an identifier,
// read when the registry is made), and which of them run in which process.
class HTApplicationController : public FNObject {
public:
    // Reads the installed applications; a bundle without an identifier, or with one another
    // bundle has already, is logged and left out.
    HTApplicationController();

    // Made on first call (on the main thread, at its place in the launch).
    static std::shared_ptr<HTApplicationController> sharedInstance();
    // The registry, or nullptr while it has not been made; makes nothing. Any thread.
    static std::shared_ptr<HTApplicationController> sharedInstanceIfExists();

    // nullptr when no installed application has the identifier.
    std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier) const;
    // The setup assistant, or nullptr when it is not installed.
    std::shared_ptr<HTApplication> setupApplication() const;
    // In the order of their folders' names.
    const std::vector<std::shared_ptr<HTApplication>>& allApplications() const { return applications_; }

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
    std::vector<std::shared_ptr<HTApplication>> applications_;
    std::map<std::string, std::shared_ptr<HTApplication>, std::less<>> byIdentifier_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::shared_ptr<HTApplication>> runningByPid_;
};
