#pragma once

#include "foundation/FNObject.h"
#include "login/HTLogoutProgressDataSource.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTApplication;
class HTLogoutProgressAlertViewController;

// "Logout Progress Alert": volume up shows the logout progress alert with three made-up
// applications and two blocking-task entries and marks the session as logging out; each further
// volume up takes one of each away; volume down removes the alert and ends the mark.
class HTLogoutProgressTestRecipe : public FNObject, public HTTestRecipe, public HTLogoutProgressDataSource {
public:
    static std::string title() { return "Logout Progress Alert"; }

    // What the alert is told; none once the lists ran out.
    const std::optional<std::vector<std::shared_ptr<HTApplication>>>& remainingApplications() const { return remainingApplications_; }
    const std::optional<UZBlockingTasksByBundleID>& remainingBlockingTasks() const { return remainingBlockingTasks_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

    // HTLogoutProgressDataSource
    std::vector<std::shared_ptr<HTApplication>>
    pendingApplicationsForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController& controller) override;
    bool providesDebugBlockingTasks() const override { return true; }
    UZBlockingTasksByBundleID debugBlockingTasksForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController& controller) override;

private:
    void _showAlert();
    void _removeOneOfEach();

    std::shared_ptr<HTLogoutProgressAlertViewController> logoutProgressAlert_;
    std::optional<std::vector<std::shared_ptr<HTApplication>>> remainingApplications_;
    std::optional<UZBlockingTasksByBundleID> remainingBlockingTasks_;
};
