#include "usermanagement/UZUserSwitchBlockingTask.h"

#include "foundation/FNFormat.h"
#include "usermanagement/UZUserManager.h"

void UZUserSwitchBlockingTask::begin()
{
    if (active_.exchange(true))
        return;
    UZUserManager::sharedManager()->_blockingTaskDidBegin(std::static_pointer_cast<UZUserSwitchBlockingTask>(shared_from_this()));
}

void UZUserSwitchBlockingTask::end()
{
    if (!active_.exchange(false))
        return;
    UZUserManager::sharedManager()->_blockingTaskDidEnd(std::static_pointer_cast<UZUserSwitchBlockingTask>(shared_from_this()));
}

std::string UZUserSwitchBlockingTask::description() const
{
    return FNFormat("<UZUserSwitchBlockingTask %@: %@>", name_, reason_);
}
