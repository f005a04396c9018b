#include "usermanagement/UZUserManager.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNKeptState.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHSystemService.h"
#include "usermanagement/UZUser.h"

#include <algorithm>

namespace {

constexpr const char* kUZKeptCurrentUserKey = "CurrentUser";

FNKeptState& uzKeptState()
{
    static FNProcessWide<FNKeptState> kept([] { return std::make_shared<FNKeptState>("com.varnel.usermanagement"); });
    return *kept.get();
}

std::shared_ptr<UZUser> uzUserFromDescription(const FNValue& entry, const std::string& fallbackName, std::int64_t fallbackType)
{
    return std::make_shared<UZUser>(entry["User"].stringValue(fallbackName), entry["UserType"].integerValue(fallbackType),
                                    false, entry["GivenName"].stringValue(), entry["FamilyName"].stringValue());
}

} // namespace

UZUserManager::UZUserManager() : queue_(FNQueue::serial("com.varnel.usermanagement"))
{
    const FNValue sessions = DQCopyDeviceDescription()["UserSessions"];
    if (!sessions.isNull() && !sessions.isDictionary())
        FNLog("Ignoring the device's user sessions: not a dictionary");
    multiUser_ = sessions["MultiUser"].boolValue();
    loginUser_ = std::make_shared<UZUser>("login", 0, true);
    // A shared device's own account is ephemeral unless the device says otherwise.
    auto own = uzUserFromDescription(sessions, "owner", multiUser_ ? 1 : 0);
    users_.push_back(own);
    if (const auto* others = sessions["Users"].asArray()) {
        for (const FNValue& entry : *others) {
            if (!entry.isDictionary() || entry["User"].stringValue().empty()) {
                FNLog("Ignoring a user of the device's user sessions: no user name");
                continue;
            }
            if (!userNamed(entry["User"].stringValue()))
                users_.push_back(uzUserFromDescription(entry, "", 1));
        }
    }
    current_ = multiUser_ && sessions["LoginSession"].boolValue() ? loginUser_ : own;
    // The session the device was left in, on a shared device: a name it does not know is not trusted.
    const FNValue kept = uzKeptState().objectForKey(kUZKeptCurrentUserKey);
    if (!multiUser_ || kept.isNull())
        return;
    if (auto user = kept.isString() ? userNamed(kept.stringValue()) : nullptr)
        current_ = user;
    else
        uzKeptState().noteIgnoredValueForKey(kUZKeptCurrentUserKey, kept);
}

std::shared_ptr<UZUserManager> UZUserManager::sharedManager()
{
    static FNProcessWide<UZUserManager> shared;
    return shared.get();
}

std::shared_ptr<UZUser> UZUserManager::currentUser() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

std::shared_ptr<UZUser> UZUserManager::userNamed(const std::string& username) const
{
    if (loginUser_ && loginUser_->username() == username)
        return loginUser_;
    auto found = std::ranges::find_if(users_, [&](const auto& user) { return user->username() == username; });
    return found == users_.end() ? nullptr : *found;
}

void UZUserManager::registerCriticalUserSwitchStakeHolder(const std::shared_ptr<UZCriticalUserSwitchStakeholder>& stakeholder)
{
    std::lock_guard lock(mutex_);
    stakeholders_.push_back(stakeholder);
}

void UZUserManager::unregisterStakeHolderStatusReason(const UZCriticalUserSwitchStakeholder* stakeholder, int, const std::string&)
{
    std::lock_guard lock(mutex_);
    std::erase_if(stakeholders_, [stakeholder](const auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == stakeholder;
    });
}

std::vector<std::shared_ptr<UZCriticalUserSwitchStakeholder>> UZUserManager::liveStakeholders()
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<UZCriticalUserSwitchStakeholder>> live;
    for (const auto& weak : stakeholders_)
        if (auto held = weak.lock())
            live.push_back(std::move(held));
    return live;
}

void UZUserManager::onQueue(std::function<void(UZUserManager&)> work)
{
    std::weak_ptr<UZUserManager> weakSelf = std::static_pointer_cast<UZUserManager>(shared_from_this());
    queue_->async([weakSelf, work = std::move(work)] {
        if (auto self = weakSelf.lock())
            work(*self);
    });
}

void UZUserManager::switchToLoginUserWithCompletionHandler(Completion completion)
{
    switchToUserWithCompletionHandler(loginUser_, std::move(completion));
}

void UZUserManager::switchToUserWithCompletionHandler(const std::shared_ptr<UZUser>& user, Completion completion)
{
    onQueue([user, completion](UZUserManager& manager) {
        UZUserManager* self = &manager;
        std::optional<FNError> error;
        {
            std::lock_guard lock(self->mutex_);
            if (self->nextSwitchError_)
                error = std::exchange(self->nextSwitchError_, std::nullopt);
            else if (!self->multiUser_)
                error = FNError{kUZUserManagerErrorDomain, 1, "the device is not shared"};
            else if (self->pendingSwitch_)
                error = FNError{kUZUserManagerErrorDomain, 2, "a switch is in progress"};
            else if (!user || user == self->current_ || user->isDisabled())
                error = FNError{kUZUserManagerErrorDomain, 3, "no such user to switch to"};
            else
                self->pendingSwitch_ = user;
        }
        if (completion)
            completion(error);
        if (error)
            return;
        for (const auto& stakeholder : self->liveStakeholders())
            stakeholder->willSwitchToUser(user);
        self->finishSwitchIfUnblocked();
    });
}

void UZUserManager::finishSwitchIfUnblocked()
{
    std::shared_ptr<UZUser> target;
    {
        std::lock_guard lock(mutex_);
        if (!pendingSwitch_ || !tasks_.empty())
            return;
        target = pendingSwitch_;
    }
    for (const auto& stakeholder : liveStakeholders())
        stakeholder->readyToSwitchToUser(target);
    {
        std::lock_guard lock(mutex_);
        current_ = target;
        pendingSwitch_ = nullptr;
        switches_.push_back(target->username());
    }
    uzKeptState().setObjectForKey(FNValue(target->username()), kUZKeptCurrentUserKey);
    // The old session's processes end with it, the shell among them, which the system starts
    // again in the new session.
    FNQueue::main()->async([] { SHSystemService::sharedInstance()->endSessionAndRelaunch(); });
}

void UZUserManager::disableUserCompletionHandler(const std::shared_ptr<UZUser>& user, Completion completion)
{
    onQueue([user, completion](UZUserManager& manager) {
        UZUserManager* self = &manager;
        std::optional<FNError> error;
        {
            std::lock_guard lock(self->mutex_);
            if (!user || user->isLoginUser())
                error = FNError{kUZUserManagerErrorDomain, 3, "no such user to disable"};
            else {
                user->disabled_ = true;
                self->disabled_.push_back(user->username());
            }
        }
        if (completion)
            completion(error);
    });
}

UZBlockingTasksByBundleID UZUserManager::activeTasks() const
{
    std::lock_guard lock(mutex_);
    UZBlockingTasksByBundleID byBundle;
    for (const auto& task : tasks_)
        byBundle[task->bundleIdentifier().value_or("com.varnel.hearth")].push_back(task);
    return byBundle;
}

void UZUserManager::tellTasksUpdated()
{
    const UZBlockingTasksByBundleID tasks = activeTasks();
    for (const auto& stakeholder : liveStakeholders())
        stakeholder->userSwitchBlockingTasksDidUpdate(tasks);
}

void UZUserManager::_blockingTaskDidBegin(const std::shared_ptr<UZUserSwitchBlockingTask>& task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(task);
    }
    onQueue([](UZUserManager& manager) { manager.tellTasksUpdated(); });
}

void UZUserManager::_blockingTaskDidEnd(const std::shared_ptr<UZUserSwitchBlockingTask>& task)
{
    {
        std::lock_guard lock(mutex_);
        std::erase(tasks_, task);
    }
    onQueue([](UZUserManager& manager) {
        manager.tellTasksUpdated();
        manager.finishSwitchIfUnblocked();
    });
}

void UZUserManager::setNextSwitchErrorForSimulation(std::optional<FNError> error)
{
    std::lock_guard lock(mutex_);
    nextSwitchError_ = std::move(error);
}

std::vector<std::string> UZUserManager::switchesForSimulation() const
{
    std::lock_guard lock(mutex_);
    return switches_;
}

std::vector<std::string> UZUserManager::disabledUsersForSimulation() const
{
    std::lock_guard lock(mutex_);
    return disabled_;
}

int UZUserManager::stakeholderCountForSimulation() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::ranges::count_if(stakeholders_, [](const auto& weak) { return !weak.expired(); }));
}
