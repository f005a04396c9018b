#include "hearthfoundation/HTFFileUtilities.h"

#include "foundation/FNDevice.h"
#include "foundation/FNError.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"

bool HTFIsSymbolicLinkAtPath(const std::string& path)
{
    return FNFileManager::defaultManager()->isSymbolicLinkAtPath(path);
}

std::optional<FNDate> HTFModificationDateForPath(const std::string& path)
{
    return FNFileManager::defaultManager()->modificationDateForPath(path);
}

bool HTFEnsureDirectoryExistsAtPath(const std::string& path)
{
    auto manager = FNFileManager::defaultManager();
    bool isDirectory = false;
    if (manager->fileExistsAtPath(path, &isDirectory)) {
        if (!isDirectory)
            FNLogError("HTFEnsureDirectoryExistsAtPath: something other than a directory is at %@", path);
        return isDirectory;
    }
    FNError error;
    if (!manager->createDirectoryAtPath(path, true, &error)) {
        FNLogError("HTFEnsureDirectoryExistsAtPath: cannot create %@: %@", path, error.description);
        return false;
    }
    return true;
}

std::string HTFCachesPathForSandboxPath(const std::string& sandboxPath)
{
    if (sandboxPath.empty())
        return {};
    return FNPathByAppendingComponent(FNPathByAppendingComponent(sandboxPath, "Library"), "Caches");
}
