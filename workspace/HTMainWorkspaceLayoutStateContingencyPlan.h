#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class HTDisplayLayoutContext;
class HTWorkspaceApplicationTransitionContext;
class HTWorkspaceEntity;

// What a display shows instead when entities of its layout failed (exited, or could not be
// shown): the home screen, the switcher, or an emptied side role in their place.
class HTMainWorkspaceLayoutStateContingencyPlan : public FNObject {
public:
    // A new animation-disabled context, or none when no failed entity is in the layout.
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContextForLayoutContextFailedEntities(
        const HTDisplayLayoutContext& layoutContext, const std::vector<std::shared_ptr<HTWorkspaceEntity>>& failedEntities) const;
    // The same for elements known by their identifiers only (an application removed while the
    // layout held it aside has no entity left); a side application is not kept beside them.
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContextForLayoutContextFailedIdentifiers(
        const HTDisplayLayoutContext& layoutContext, const std::vector<std::string>& failedIdentifiers) const;
};
