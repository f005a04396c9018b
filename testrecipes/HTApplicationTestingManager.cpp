#include "testrecipes/HTApplicationTestingManager.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTApplicationTestingManager> HTApplicationTestingManager::sharedInstance()
{
    static FNProcessWide<HTApplicationTestingManager> shared;
    return shared.get();
}

std::optional<std::string> HTApplicationTestingManager::currentTestName() const
{
    std::lock_guard lock(mutex_);
    return currentTestName_;
}

void HTApplicationTestingManager::setCurrentTestName(std::optional<std::string> name)
{
    std::lock_guard lock(mutex_);
    currentTestName_ = std::move(name);
}

std::optional<std::string> HTApplicationTestingManager::scrollTestActiveSubtest() const
{
    std::lock_guard lock(mutex_);
    return scrollTestActiveSubtest_;
}

void HTApplicationTestingManager::setScrollTestActiveSubtest(std::optional<std::string> name)
{
    std::lock_guard lock(mutex_);
    scrollTestActiveSubtest_ = std::move(name);
}
