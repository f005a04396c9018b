#pragma once

#include "workspace/HTWorkspaceEntity.h"

#include <memory>

class HTApplication;

// An application as the occupant of a layout role.
class HTWorkspaceApplication : public HTWorkspaceEntity {
public:
    explicit HTWorkspaceApplication(std::shared_ptr<HTApplication> application) : application_(std::move(application)) {}
    static std::shared_ptr<HTWorkspaceApplication> entityForApplication(std::shared_ptr<HTApplication> application)
    {
        return std::make_shared<HTWorkspaceApplication>(std::move(application));
    }
    std::shared_ptr<HTApplication> application() const { return application_; }

private:
    std::shared_ptr<HTApplication> application_;
};
