#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>

// What can occupy a layout role of a display.
class HTWorkspaceEntity : public FNObject {
public:
    void setFlagForActivationSetting(bool flag, int key) { activationFlags_[key] = flag; }
    bool boolForActivationSetting(int key) const
    {
        auto found = activationFlags_.find(key);
        return found != activationFlags_.end() && found->second;
    }

private:
    std::map<int, bool> activationFlags_;
};

// The home screen as the occupant of a layout role.
class HTWorkspaceHomeScreenEntity : public HTWorkspaceEntity {
public:
    static std::shared_ptr<HTWorkspaceHomeScreenEntity> entity() { return std::make_shared<HTWorkspaceHomeScreenEntity>(); }
};
