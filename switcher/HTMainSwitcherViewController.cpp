#include "switcher/HTMainSwitcherViewController.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTMainSwitcherViewController> HTMainSwitcherViewController::sharedInstance()
{
    static FNProcessWide<HTMainSwitcherViewController> shared;
    return shared.get();
}
