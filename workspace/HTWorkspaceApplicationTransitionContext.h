#pragma once

#include "layout/HTLayoutRole.h"
#include "workspace/HTWorkspaceTransitionContext.h"

class HTWorkspaceApplication;

// The application side of a transition: entities by layout role, the entity being activated, and
// how the applications are to be launched or updated.
class HTWorkspaceApplicationTransitionContext : public HTWorkspaceTransitionContext {
public:
    static std::shared_ptr<HTWorkspaceApplicationTransitionContext> context()
    {
        return std::make_shared<HTWorkspaceApplicationTransitionContext>();
    }

    // Places the entity in the role (it stops being filed as activating); nothing empties the role.
    void setEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity, HTLayoutRole role);
    std::shared_ptr<HTWorkspaceEntity> entityForLayoutRole(HTLayoutRole role) const;
    void setPreviousEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity, HTLayoutRole role);
    std::shared_ptr<HTWorkspaceEntity> previousEntityForLayoutRole(HTLayoutRole role) const;
    // Files application entities only; anything else is ignored.
    void setApplicationForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& application, HTLayoutRole role);
    std::shared_ptr<HTWorkspaceApplication> applicationForLayoutRole(HTLayoutRole role) const;

    void setActivatingEntity(const std::shared_ptr<HTWorkspaceEntity>& entity);
    // The entity filed as activating, else the primary role's, else the side role's.
    std::shared_ptr<HTWorkspaceEntity> activatingEntity() const;

    bool isBackground() const { return background_; }
    void setBackground(bool flag) { background_ = flag; }
    bool alwaysRunsWatchdog() const { return alwaysRunsWatchdog_; }
    void setAlwaysRunsWatchdog(bool flag) { alwaysRunsWatchdog_ = flag; }
    // Forced for the transition; 0 for none.
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }

private:
    bool background_ = false;
    bool alwaysRunsWatchdog_ = false;
    int interfaceOrientation_ = 0;
};
