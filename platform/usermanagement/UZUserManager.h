#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "usermanagement/UZCriticalUserSwitchStakeholder.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;
class UZUser;

inline constexpr const char* kUZUserManagerErrorDomain = "UZUserManagerErrorDomain";

// The simulated platform user manager: the device's accounts and who is logged in, read once
// from the device's "UserSessions" ({"MultiUser", "LoginSession", "User", "UserType",
// "GivenName", "FamilyName", "Users": [{"User", "UserType", "GivenName", "FamilyName"}]}).
// Switches run on the manager's own serial queue: the completion, then willSwitchToUser to every
// stakeholder, a wait for the blocking tasks, then readyToSwitchToUser, then the switch. Who is
// logged in is kept across restarts (FNKeptState "com.varnel.usermanagement", "CurrentUser"), and
// a switch ends the session: the system ends the shell and starts it again in the new one.
class UZUserManager : public FNObject {
public:
    UZUserManager();
    static std::shared_ptr<UZUserManager> sharedManager();

    bool isMultiUser() const { return multiUser_; }
    std::shared_ptr<UZUser> currentUser() const;
    std::shared_ptr<UZUser> loginUser() const { return loginUser_; }
    std::shared_ptr<UZUser> userNamed(const std::string& username) const;

    void registerCriticalUserSwitchStakeHolder(const std::shared_ptr<UZCriticalUserSwitchStakeholder>& stakeholder);
    void unregisterStakeHolderStatusReason(const UZCriticalUserSwitchStakeholder* stakeholder, int status,
                                           const std::string& reason);

    using Completion = std::function<void(std::optional<FNError>)>;
    // Completions run on the manager's queue.
    void switchToLoginUserWithCompletionHandler(Completion completion);
    void switchToUserWithCompletionHandler(const std::shared_ptr<UZUser>& user, Completion completion);
    void disableUserCompletionHandler(const std::shared_ptr<UZUser>& user, Completion completion);

    // The simulation: the next switch request fails with the error; what was switched to and
    // disabled, by user name, in order.
    void setNextSwitchErrorForSimulation(std::optional<FNError> error);
    std::vector<std::string> switchesForSimulation() const;
    std::vector<std::string> disabledUsersForSimulation() const;
    int stakeholderCountForSimulation() const;

    void _blockingTaskDidBegin(const std::shared_ptr<UZUserSwitchBlockingTask>& task);
    void _blockingTaskDidEnd(const std::shared_ptr<UZUserSwitchBlockingTask>& task);

private:
    // Runs the work on the manager's queue while the manager lives.
    void onQueue(std::function<void(UZUserManager&)> work);
    std::vector<std::shared_ptr<UZCriticalUserSwitchStakeholder>> liveStakeholders();
    UZBlockingTasksByBundleID activeTasks() const;
    void tellTasksUpdated();
    void finishSwitchIfUnblocked();

    mutable std::mutex mutex_;
    bool multiUser_ = false;
    std::shared_ptr<UZUser> loginUser_;
    std::vector<std::shared_ptr<UZUser>> users_;
    std::shared_ptr<UZUser> current_;
    std::vector<std::weak_ptr<UZCriticalUserSwitchStakeholder>> stakeholders_;
    std::vector<std::shared_ptr<UZUserSwitchBlockingTask>> tasks_;
    std::shared_ptr<UZUser> pendingSwitch_;
    std::optional<FNError> nextSwitchError_;
    std::vector<std::string> switches_;
    std::vector<std::string> disabled_;
    std::shared_ptr<FNQueue> queue_;
};
