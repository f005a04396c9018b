#pragma once

#include "animations/HTUIAnimationControllerTransitionContextProvider.h"
#include "foundation/FNObject.h"

#include <memory>

// The provider used where no workspace transition request exists: one activating and one
// deactivating application, either of which may be missing.
class HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider
    : public FNObject,
      public HTUIAnimationControllerTransitionContextProvider {
public:
    HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider(
        std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<HTWorkspaceApplication> deactivatingApp)
        : activatingApp_(std::move(activatingApp)), deactivatingApp_(std::move(deactivatingApp))
    {
    }
    static std::shared_ptr<HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>
    transitionContextProviderWithActivatingAppDeactivatingApp(std::shared_ptr<HTWorkspaceApplication> activatingApp,
                                                              std::shared_ptr<HTWorkspaceApplication> deactivatingApp)
    {
        return std::make_shared<HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
            std::move(activatingApp), std::move(deactivatingApp));
    }

    const std::shared_ptr<HTWorkspaceApplication>& activatingApp() const { return activatingApp_; }
    void setActivatingApp(std::shared_ptr<HTWorkspaceApplication> app) { activatingApp_ = std::move(app); }
    const std::shared_ptr<HTWorkspaceApplication>& deactivatingApp() const { return deactivatingApp_; }
    void setDeactivatingApp(std::shared_ptr<HTWorkspaceApplication> app) { deactivatingApp_ = std::move(app); }

    // HTUIAnimationControllerTransitionContextProvider
    std::vector<std::shared_ptr<HTWorkspaceApplication>> activatingApps() const override
    {
        return activatingApp_ ? std::vector{activatingApp_} : std::vector<std::shared_ptr<HTWorkspaceApplication>>{};
    }
    std::vector<std::shared_ptr<HTWorkspaceApplication>> deactivatingApps() const override
    {
        return deactivatingApp_ ? std::vector{deactivatingApp_} : std::vector<std::shared_ptr<HTWorkspaceApplication>>{};
    }

private:
    std::shared_ptr<HTWorkspaceApplication> activatingApp_;
    std::shared_ptr<HTWorkspaceApplication> deactivatingApp_;
};
