#pragma once

#include "workspace/HTWorkspaceEntity.h"

#include <memory>

class HTWorkspaceApplication;

// The now-playing screen of one application on the car display: an application that plays audio
// in the car without a full-screen car interface shows through the media service's now-playing
// view instead of its own scene. It stands only in the primary role, keeps its own copy of the
// application entity it was made from and carries that entity's settings.
class HTAurigaWorkspaceNowPlayingEntity : public HTWorkspaceEntity {
public:
    // A copy of the application entity (required) is kept.
    explicit HTAurigaWorkspaceNowPlayingEntity(const std::shared_ptr<HTWorkspaceApplication>& application);
    static std::shared_ptr<HTAurigaWorkspaceNowPlayingEntity> entityForApplication(const std::shared_ptr<HTWorkspaceApplication>& application);
    // The settings must be nil or an application entity (a programming error otherwise); nil
    // makes no entity.
    static std::shared_ptr<HTAurigaWorkspaceNowPlayingEntity> withDisplayChangeSettings(const std::shared_ptr<HTWorkspaceEntity>& settings);

    const std::shared_ptr<HTWorkspaceApplication>& application() const { return application_; }
    const std::shared_ptr<HTWorkspaceApplication>& workspaceApplication() const { return application_; }

    std::string viewControllerClass() const override { return "HTAurigaNowPlayingLayoutElementViewController"; }
    std::string description() const override;

protected:
    bool _supportsLayoutRole(HTLayoutRole role) const override;
    HTLayoutEntityGenerator _generator() const override;
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override;

private:
    std::shared_ptr<HTWorkspaceApplication> application_;
};

// Whether the entity stands for a car now-playing screen: only a now-playing entity does.
bool isAurigaNowPlayingEntity(const HTWorkspaceEntity& entity);
