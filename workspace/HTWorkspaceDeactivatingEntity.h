#pragma once

#include "workspace/HTWorkspaceEntity.h"

// Marks a layout role that the transition is to empty; it never yields a layout element.
class HTWorkspaceDeactivatingEntity : public HTWorkspaceEntity {
public:
    static std::shared_ptr<HTWorkspaceDeactivatingEntity> entity() { return std::make_shared<HTWorkspaceDeactivatingEntity>(); }
    bool isDeactivatingEntity() const override { return true; }

protected:
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return entity(); }
};
