#pragma once

#include "workspace/HTWorkspaceEntity.h"

// Keeps a layout role's current occupant while adding activation settings to it.
class HTWorkspacePlaceholderEntity : public HTWorkspaceEntity {
public:
    static std::shared_ptr<HTWorkspacePlaceholderEntity> entity() { return std::make_shared<HTWorkspacePlaceholderEntity>(); }
    bool isPlaceholderEntity() const override { return true; }

protected:
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return entity(); }
};
