#include "core/HTSetupManager.h"

std::shared_ptr<HTSetupManager> HTSetupManager::sharedInstance()
{
    static std::shared_ptr<HTSetupManager> manager = std::make_shared<HTSetupManager>();
    return manager;
}
