#include "testrecipes/HTBadgeCountRecipe.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"

void HTBadgeCountRecipe::handleVolumeIncrease()
{
    _changeBadge(1);
}

void HTBadgeCountRecipe::handleVolumeDecrease()
{
    _changeBadge(0);
}

void HTBadgeCountRecipe::_changeBadge(long value)
{
    auto controller = HTApplicationController::sharedInstanceIfExists();
    if (auto application = controller ? controller->applicationWithBundleIdentifier("com.varnel.Test") : nullptr)
        application->setBadge(FNValue(static_cast<std::int64_t>(value)));
}
