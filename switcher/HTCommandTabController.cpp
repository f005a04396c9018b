#include "switcher/HTCommandTabController.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTCommandTabController> HTCommandTabController::sharedInstance()
{
    static FNProcessWide<HTCommandTabController> shared;
    return shared.get();
}
