#include "testrecipes/HTSideSwitcherRecipe.h"

#include "applications/HTActivationSettings.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSideAppState.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

std::shared_ptr<HTWorkspaceEntity> htSideSwitcherRecipeEntityAtRole(const std::shared_ptr<HTLayoutState>& state, HTLayoutRole role)
{
    auto element = state ? state->elementWithRole(role) : nullptr;
    return element ? element->workspaceEntity() : nullptr;
}

} // namespace

void HTSideSwitcherRecipe::handleVolumeIncrease()
{
    if (HTWorkspaceForegroundApplications().empty())
        return;
    auto state = HTMainWorkspace::sharedInstance()->layoutState();
    auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
    auto mainState = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(state);
    const bool pinned = (side && side->identifier() == kHTSideSwitcherIdentifier) ||
                        (mainState && mainState->sideAppState() && mainState->sideAppState()->isPinned());
    auto entity = HTMainWorkspaceSideSwitcherEntity::entity();
    entity->setFlagForActivationSetting(GWSettingFlagForBool(pinned), HTActivationSettingPinSideApp);
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [entity, pinned](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setEventLabelWithFormat("ActiveSideSwitcherPinned = %@", pinned ? "YES" : "NO");
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, HTLayoutRoleSide);
            });
        },
        [](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            // What stands beside the application now moves to the externally managed side, where
            // it can stand there.
            auto current = HTMainWorkspace::sharedInstance()->layoutState();
            auto covered = htSideSwitcherRecipeEntityAtRole(current, HTLayoutRoleExternallyManagedSide);
            if (!covered || covered->isSideSwitcherEntity())
                covered = htSideSwitcherRecipeEntityAtRole(current, HTLayoutRoleSide);
            if (covered && covered->supportsLayoutRole(HTLayoutRoleExternallyManagedSide))
                request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(covered, HTLayoutRoleExternallyManagedSide);
                });
            return true;
        });
}

void HTSideSwitcherRecipe::handleVolumeDecrease()
{
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        HTWorkspaceRequestOptionDeactivateSideApplication, nullptr, nullptr);
}
