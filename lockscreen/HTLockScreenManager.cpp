#include "lockscreen/HTLockScreenManager.h"

#include "foundation/FNLog.h"

namespace {

std::shared_ptr<HTLockScreenManager>& sharedStorage()
{
    static std::shared_ptr<HTLockScreenManager> manager;
    return manager;
}

} // namespace

std::shared_ptr<HTLockScreenManager> HTLockScreenManager::sharedInstance()
{
    auto& manager = sharedStorage();
    if (!manager)
        manager = std::make_shared<HTLockScreenManager>();
    return manager;
}

std::shared_ptr<HTLockScreenManager> HTLockScreenManager::sharedInstanceIfExists()
{
    return sharedStorage();
}

void HTLockScreenManager::lockUIFromSourceWithOptions(int source, const FNValue&)
{
    FNLogDebug("Locking the user interface from source %d", source);
    uiLocked_ = true;
    uiEverLocked_ = true;
}

void HTLockScreenManager::unlockUIFromSourceWithOptions(int source, const FNValue&)
{
    FNLogDebug("Unlocking the user interface from source %d", source);
    uiLocked_ = false;
}
