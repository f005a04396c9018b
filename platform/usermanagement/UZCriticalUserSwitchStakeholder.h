#pragma once

#include "usermanagement/UZUserSwitchBlockingTask.h"

#include <memory>

class UZUser;

// Told of every switch of users, on the user manager's own thread, never on the main thread:
// first that it will happen (a stakeholder may then begin blocking tasks), then, once every
// blocking task has ended, that it is ready; the switch happens when that call returns.
class UZCriticalUserSwitchStakeholder {
public:
    virtual ~UZCriticalUserSwitchStakeholder() = default;
    virtual void willSwitchToUser(const std::shared_ptr<UZUser>& user) = 0;
    virtual void readyToSwitchToUser(const std::shared_ptr<UZUser>& user) = 0;
    virtual void userSwitchBlockingTasksDidUpdate(const UZBlockingTasksByBundleID&) {}
};
