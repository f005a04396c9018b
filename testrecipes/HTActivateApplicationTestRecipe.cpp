#include "testrecipes/HTActivateApplicationTestRecipe.h"

#include "applications/HTApplicationController.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceRequests.h"

namespace {

std::shared_ptr<HTApplication> htActivateApplicationRecipeNotes()
{
    auto controller = HTApplicationController::sharedInstanceIfExists();
    return controller ? controller->applicationWithBundleIdentifier("com.varnel.notes") : nullptr;
}

} // namespace

void HTActivateApplicationTestRecipe::handleVolumeIncrease()
{
    HTWorkspaceActivateApplication(htActivateApplicationRecipeNotes());
}

void HTActivateApplicationTestRecipe::handleVolumeDecrease()
{
    HTWorkspaceLaunchApplicationSuspended(htActivateApplicationRecipeNotes());
}
