#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

class HTWorkspaceApplicationTransitionContext;

// The base of the main-display transactions that end with applications in front, or the home
// screen when there are none: it puts the request's layout on the display, brings the target
// applications' scenes to the foreground (launching them when needed) and sends the previous ones
// to the background, then tells the requester how the activation went, exactly once.
class HTToAppsWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    using HTMainWorkspaceTransaction::HTMainWorkspaceTransaction;

    // Launches or updates every application of the request.
    void activateApplications();

    // GWWatchdogProvider
    double watchdogTimeout() override { return 30.0; }
    bool shouldWatchdog(std::string* reason) override;

protected:
    // Always: a launch that hangs must not hold the display for good.
    bool _canBeInterrupted() const override { return true; }
    void _begin() override;
    void _didComplete() override;
    void _didInterruptWithReason(const std::string& reason) override;
    // Runs before the applications are brought up; the alert transitions take their alert away here.
    virtual void _willActivateApplications() {}
    // Whether the layout of the display changes (a background launch leaves it alone).
    virtual bool _changesLayout() const;
    HTWorkspaceApplicationTransitionContext& _transitionContext() const;
    void _fireAndClearResultBlockIfNecessaryForFailure(bool failure);
};
