#include "core/HTDefaultWindowLayoutStrategy.h"

#include "core/HTWindow.h"

std::shared_ptr<HTDefaultWindowLayoutStrategy> HTDefaultWindowLayoutStrategy::sharedInstance()
{
    static const auto shared = std::make_shared<HTDefaultWindowLayoutStrategy>();
    return shared;
}

FNRect HTDefaultWindowLayoutStrategy::frameForWindow(const HTWindow* window) const
{
    return window ? window->frame() : FNRect{};
}
