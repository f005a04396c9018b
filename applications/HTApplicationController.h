#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HTApplication;

// The setup assistant's bundle identifier.
inline constexpr const char* HTSetupApplicationBundleIdentifier = "com.varnel.mauvelsteward";

// The registry of installed applications: every bundle in "/Applications" with an identifier,
// read when the registry is made.
class HTApplicationController : public FNObject {
public:
    // Reads the installed applications; a bundle without an identifier, or with one another
    // bundle has already, is logged and left out.
    HTApplicationController();

    static std::shared_ptr<HTApplicationController> sharedInstance();
    // The registry, or nullptr while it has not been made; makes nothing.
    static std::shared_ptr<HTApplicationController> sharedInstanceIfExists();

    std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier) const;
    // The setup assistant, or nullptr when it is not installed.
    std::shared_ptr<HTApplication> setupApplication() const;
    // In the order of their folders' names.
    std::vector<std::shared_ptr<HTApplication>> allApplications() const;

    // Flags set before the registry first loads its applications, consumed by that load.
    static void _setClearSystemAppSnapshotsWhenLoaded(bool flag);
    static void _setClearAllLegacySnapshotsWhenLoaded(bool flag);
    static bool clearSystemAppSnapshotsWhenLoaded();
    static bool clearAllLegacySnapshotsWhenLoaded();

private:
    std::vector<std::shared_ptr<HTApplication>> applications_;
    std::map<std::string, std::shared_ptr<HTApplication>, std::less<>> byIdentifier_;
};
