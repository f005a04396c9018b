#pragma once

#include "foundation/FNGeometry.h"

#include <memory>

class HTLayoutState;
class HTWorkspaceEntity;
class HTWorkspaceTransitionContext;

// Computes the layout states a transition context leads from and to, and where its entities sit.
class HTWorkspaceTransitionLayoutDelegate {
public:
    virtual ~HTWorkspaceTransitionLayoutDelegate() = default;
    virtual std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) = 0;
    virtual std::shared_ptr<HTLayoutState> originalLayoutStateForTransitionContext(
        const HTWorkspaceTransitionContext& context) = 0;
    virtual FNRect transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext& context,
                                                            const std::shared_ptr<HTWorkspaceEntity>& entity) = 0;
};
