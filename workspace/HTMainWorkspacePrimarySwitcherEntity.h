/*
 * Defines the entity that puts the app switcher in the primary role, along with the identifier by
 * which layout code recognises it.
 */
#pragma once

#include "workspace/HTWorkspaceEntity.h"

inline constexpr const char* kHTPrimarySwitcherIdentifier = "com.varnel.Hearth.builtin.PrimarySwitcher";

// The app switcher as the occupant of the primary role.
class HTMainWorkspacePrimarySwitcherEntity : public HTWorkspaceEntity {
public:
    HTMainWorkspacePrimarySwitcherEntity() { setIdentifier(kHTPrimarySwitcherIdentifier); }
    static std::shared_ptr<HTMainWorkspacePrimarySwitcherEntity> entity()
    {
        // Each call creates a separate object, so compare switcher entities by identifier or
        // isPrimarySwitcherEntity(), not by pointer.
        return std::make_shared<HTMainWorkspacePrimarySwitcherEntity>();
    }
    bool isPrimarySwitcherEntity() const override { return true; }
    std::string viewControllerClass() const override { return "HTMainSwitcherViewController"; }

protected:
    bool _supportsLayoutRole(HTLayoutRole role) const override { return role == HTLayoutRolePrimary; }
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return entity(); }
};
