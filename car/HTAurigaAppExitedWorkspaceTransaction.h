#pragma once

#include "car/HTAurigaAppToAppWorkspaceTransaction.h"

#include <memory>

class HTApplication;

// The car screen after an application it may show has exited: the car layout falls back without
// it at once (the main display's scenes are not waited for), the car icons are shown, and the
// car's top display is set again from what the car layout holds.
class HTAurigaAppExitedWorkspaceTransaction : public HTAurigaAppToAppWorkspaceTransaction {
public:
    // An application that relaunches after exiting is a programming error.
    HTAurigaAppExitedWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request,
                                          std::shared_ptr<HTApplication> exitedApp);

    const std::shared_ptr<HTApplication>& exitedApp() const { return exitedApp_; }

protected:
    void _begin() override;
    // The animation already runs from the begin.
    void _doCommit() override {}
    std::shared_ptr<HTUIAnimationController> _setupAnimationFromTo(const std::shared_ptr<HTWorkspaceEntity>& from,
                                                                   const std::shared_ptr<HTWorkspaceEntity>& to) override;

private:
    std::shared_ptr<HTApplication> exitedApp_;
};
