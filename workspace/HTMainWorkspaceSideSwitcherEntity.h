#pragma once

#include "workspace/HTWorkspaceEntity.h"

inline constexpr const char* kHTSideSwitcherIdentifier = "com.varnel.Hearth.builtin.SideSwitcher";

// The side switcher (the list to choose a side application from) as an occupant of the side role.
class HTMainWorkspaceSideSwitcherEntity : public HTWorkspaceEntity {
public:
    HTMainWorkspaceSideSwitcherEntity() { setIdentifier(kHTSideSwitcherIdentifier); }
    static std::shared_ptr<HTMainWorkspaceSideSwitcherEntity> entity()
    {
        return std::make_shared<HTMainWorkspaceSideSwitcherEntity>();
    }
    bool isSideSwitcherEntity() const override { return true; }
    std::string viewControllerClass() const override { return "HTSideSwitcherViewController"; }

protected:
    bool _supportsLayoutRole(HTLayoutRole role) const override { return role == HTLayoutRoleSide; }
    bool _supportsPresentationAtAnySize() const override { return true; }
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return entity(); }
};
