/*
 * Builds the transition context that replaces a layout in which some elements have failed. The
 * entity variant reduces its entities to layout identifiers, lets the identifier variant choose
 * the replacement, then overrides that choice when a lone side application failed on the main
 * display. The methods keep no state between calls; everything comes from the layout context and
 * the failed list.
 */
#include "workspace/HTMainWorkspaceLayoutStateContingencyPlan.h"

#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSideAppState.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTDisplayLayoutContext.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include <algorithm>

std::shared_ptr<HTWorkspaceApplicationTransitionContext>
HTMainWorkspaceLayoutStateContingencyPlan::transitionContextForLayoutContextFailedIdentifiers(
    const HTDisplayLayoutContext& layoutContext, const std::vector<std::string>& failedIdentifiers) const
{
    auto state = layoutContext.layoutContextLayoutState();
    if (!state)
        return nullptr;
    // One match is enough: with A and B failed and only B in the layout, a context is still built.
    // An empty list matches nothing and so gives null.
    const bool shown = std::any_of(failedIdentifiers.begin(), failedIdentifiers.end(),
                                   [&](const std::string& identifier) { return state->elementWithIdentifier(identifier) != nullptr; });
    if (!shown)
        return nullptr;
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setAnimationDisabled(true);
    auto display = layoutContext.layoutContextDisplay();
    // A missing display is handled like one that is not the main display: home screen as primary,
    // with no other role set here.
    if (!display || !display->isMainDisplay()) {
        context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        return context;
    }
    auto failed = [&](const std::string& identifier) {
        return std::find(failedIdentifiers.begin(), failedIdentifiers.end(), identifier) != failedIdentifiers.end();
    };
    auto primary = state->elementWithRole(HTLayoutRolePrimary);
    if (primary && primary->identifier() == kHTPrimarySwitcherIdentifier) {
        context->setEntityForLayoutRole(HTMainWorkspacePrimarySwitcherEntity::entity(), HTLayoutRolePrimary);
        // Each externally managed role is settled separately: a failed element is deactivated, a
        // surviving one is carried over through its own entity, and a vacant role is set to null.
        for (HTLayoutRole role : {HTLayoutRoleExternallyManagedPrimary, HTLayoutRoleExternallyManagedSide}) {
            auto element = state->elementWithRole(role);
            if (element && failed(element->identifier()))
                context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), role);
            else
                context->setEntityForLayoutRole(element ? element->workspaceEntity() : nullptr, role);
        }
    } else {
        // Reached even if the primary element itself did not fail. When just the side element
        // failed, the primary still gives way to the home screen here; the entity variant reverses
        // that for a lone side application.
        context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
    }
    return context;
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext>
HTMainWorkspaceLayoutStateContingencyPlan::transitionContextForLayoutContextFailedEntities(
    const HTDisplayLayoutContext& layoutContext, const std::vector<std::shared_ptr<HTWorkspaceEntity>>& failedEntities) const
{
    std::vector<std::string> identifiers;
    // Null entities and those without a layout identifier are dropped here but still count in the
    // size test below, so a side application listed beside a null entry does not get the special
    // case.
    for (const auto& entity : failedEntities)
        if (auto identifier = entity ? entity->layoutIdentifier() : std::nullopt)
            identifiers.push_back(*identifier);
    auto context = transitionContextForLayoutContextFailedIdentifiers(layoutContext, identifiers);
    auto display = layoutContext.layoutContextDisplay();
    if (!context || !display || !display->isMainDisplay())
        return context;
    // A side application that failed alone, floating or pinned, leaves the primary application
    // where it is.
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layoutContext.layoutContextLayoutState());
    // The size test must come first, since front() is undefined on an empty vector. The cast
    // leaves main null for any other kind of layout state, which keeps the general result.
    if (failedEntities.size() == 1 && failedEntities.front() && failedEntities.front()->isApplicationEntity() && main &&
        main->sideAppState() && main->sideAppState()->sideAppIdentifier() &&
        failedEntities.front()->layoutIdentifier() == main->sideAppState()->sideAppIdentifier()) {
        // These calls replace roles already filled by the identifier variant, so they must follow
        // it. The failed application is recorded as the side role's previous entity, which the
        // identifier variant cannot do because it has just strings.
        context->setEntityForLayoutRole(nullptr, HTLayoutRolePrimary);
        context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        context->setPreviousEntityForLayoutRole(failedEntities.front(), HTLayoutRoleSide);
    }
    return context;
}
