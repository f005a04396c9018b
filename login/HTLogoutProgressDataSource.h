#pragma once

#include "usermanagement/UZUserSwitchBlockingTask.h"

#include <memory>
#include <vector>

class HTApplication;
class HTLogoutProgressAlertViewController;

// Who tells the logout progress alert which applications are still running (first is the one it
// names) and, on internal installs, which tasks still hold the switch of users back.
class HTLogoutProgressDataSource {
public:
    virtual ~HTLogoutProgressDataSource() = default;
    virtual std::vector<std::shared_ptr<HTApplication>>
    pendingApplicationsForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController& controller) = 0;
    // Whether it answers the debug question below.
    virtual bool providesDebugBlockingTasks() const { return false; }
    virtual UZBlockingTasksByBundleID
    debugBlockingTasksForLogoutProgressAlertViewController(const HTLogoutProgressAlertViewController&)
    {
        return {};
    }
};
