#include "core/HTDefaultWindowLayoutStrategy.h"

#include "core/HTWindow.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTDefaultWindowLayoutStrategy> HTDefaultWindowLayoutStrategy::sharedInstance()
{
    static FNProcessWide<HTDefaultWindowLayoutStrategy> shared;
    return shared.get();
}

FNRect HTDefaultWindowLayoutStrategy::frameForWindow(const HTWindow* window) const
{
    return window ? window->frame() : FNRect{};
}
