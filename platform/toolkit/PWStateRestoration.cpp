/*
 * Deletion takes its target from the same path builder that other callers can use, so a change to
 * the archive's layout reaches both.
 */
#include "toolkit/PWStateRestoration.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"

std::string PWStateRestorationArchivePathForApplication(const std::string& bundleIdentifier, const std::string& dataContainerPath)
{
    return FNPathByAppendingComponent(FNPathByAppendingComponent(dataContainerPath, "Library/Saved Application State"),
                                      bundleIdentifier + ".savedState");
}

bool _deleteStateRestorationArchiveForApplication(const std::string& bundleIdentifier, const std::string& dataContainerPath)
{
    // An empty identifier would name a bare ".savedState", and one with a slash, such as "a/b",
    // would lead to another folder; both are refused before any path is built.
    if (bundleIdentifier.empty() || dataContainerPath.empty() || bundleIdentifier.find('/') != std::string::npos)
        return false;
    const std::string archive = PWStateRestorationArchivePathForApplication(bundleIdentifier, dataContainerPath);
    auto files = FNFileManager::defaultManager();
    // Having no archive is an ordinary outcome, so it returns false without logging; only a failed
    // removal is logged.
    if (!files->fileExistsAtPath(archive))
        return false;
    FNError error;
    if (!files->removeItemAtPath(archive, &error)) {
        FNLog("Could not delete the saved state of %@: %@", bundleIdentifier, error.description);
        return false;
    }
    return true;
}
