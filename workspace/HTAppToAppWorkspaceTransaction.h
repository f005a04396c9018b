#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// The usual launch: from what the display shows to the request's applications (or home screen).
class HTAppToAppWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;
};

// Relaunches an application that exited, in step with the car display when one follows.
class HTRelaunchAppWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;
    const std::shared_ptr<FNObject>& aurigaScreenController() const { return aurigaScreenController_; }
    void setAurigaScreenController(std::shared_ptr<FNObject> controller) { aurigaScreenController_ = std::move(controller); }

private:
    std::shared_ptr<FNObject> aurigaScreenController_;
};

// Runs a background (suspended) activation beside the current transaction; the display's layout
// does not change.
class HTSuspendedWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;

protected:
    bool _changesLayout() const override { return false; }
};

// Tidies the display after an application exited: the contingency layout, without animation.
class HTAppExitedWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;
};
