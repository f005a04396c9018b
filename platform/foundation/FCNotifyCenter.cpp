#include "foundation/FCNotifyCenter.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <stdexcept>

FCNotifyCenter::FCNotifyCenter() = default;

FCNotifyCenter::~FCNotifyCenter() = default;

std::shared_ptr<FCNotifyCenter> FCNotifyCenter::sharedInstance()
{
    static FNProcessWide<FCNotifyCenter> center(nullptr, FNProcessState::Order::Late);
    return center.get();
}

bool FCNotifyCenter::isValidName(const std::string& name)
{
    return !name.empty() && name.find('\0') == std::string::npos;
}

std::optional<int> FCNotifyCenter::addRegistration(const std::string& name, std::shared_ptr<FNQueue> queue,
                                                   Handler handler)
{
    if (!isValidName(name))
        return std::nullopt;
    std::lock_guard lock(mutex_);
    const int token = nextToken_++;
    names_.try_emplace(name);
    registrations_[token] = {name, std::nullopt, std::move(queue), std::move(handler)};
    return token;
}

std::optional<int> FCNotifyCenter::registerDispatch(const std::string& name, std::shared_ptr<FNQueue> queue,
                                                    Handler handler)
{
    if (!queue || !handler)
        throw std::invalid_argument("FCNotifyCenter: registerDispatch needs a queue and a handler");
    return addRegistration(name, std::move(queue), std::move(handler));
}

std::optional<int> FCNotifyCenter::registerCheck(const std::string& name)
{
    return addRegistration(name, nullptr, nullptr);
}

bool FCNotifyCenter::check(int token)
{
    std::lock_guard lock(mutex_);
    auto registration = registrations_.find(token);
    if (registration == registrations_.end())
        return false;
    const std::uint64_t posts = names_[registration->second.name].posts;
    const bool changed = registration->second.postsAtLastCheck != posts;
    registration->second.postsAtLastCheck = posts;
    return changed;
}

bool FCNotifyCenter::post(const std::string& name)
{
    if (!isValidName(name))
        return false;
    std::vector<std::pair<int, Registration>> dispatches;
    {
        std::lock_guard lock(mutex_);
        Name& entry = names_[name];
        entry.posts += 1;
        FNAppendBounded(record_, Post{name, entry.state});
        // What another process on the device would hear.
        FNLogDebug("Notification posted: %@", name);
        for (const auto& [token, registration] : registrations_)
            if (registration.handler && registration.name == name)
                dispatches.emplace_back(token, registration);
    }
    auto weakCenter = std::weak_ptr(std::static_pointer_cast<FCNotifyCenter>(shared_from_this()));
    for (auto& [token, registration] : dispatches)
        registration.queue->async([weakCenter, token = token, handler = std::move(registration.handler)] {
            std::shared_ptr<FCNotifyCenter> center = weakCenter.lock();
            if (center && center->isValidToken(token)) // cancelled tokens hear nothing more
                handler(token);
        });
    return true;
}

bool FCNotifyCenter::setState(int token, std::uint64_t state)
{
    std::lock_guard lock(mutex_);
    auto registration = registrations_.find(token);
    if (registration == registrations_.end())
        return false;
    names_[registration->second.name].state = state;
    return true;
}

std::optional<std::uint64_t> FCNotifyCenter::getState(int token) const
{
    std::lock_guard lock(mutex_);
    auto registration = registrations_.find(token);
    if (registration == registrations_.end())
        return std::nullopt;
    auto name = names_.find(registration->second.name);
    return name == names_.end() ? 0 : name->second.state;
}

bool FCNotifyCenter::cancel(int token)
{
    std::lock_guard lock(mutex_);
    return registrations_.erase(token) > 0;
}

bool FCNotifyCenter::isValidToken(int token) const
{
    std::lock_guard lock(mutex_);
    return registrations_.count(token) > 0;
}

void FCNotifyCenter::setStateForName(const std::string& name, std::uint64_t state)
{
    if (!isValidName(name))
        return;
    std::lock_guard lock(mutex_);
    names_[name].state = state;
}

std::uint64_t FCNotifyCenter::stateForName(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto entry = names_.find(name);
    return entry == names_.end() ? 0 : entry->second.state;
}

std::vector<FCNotifyCenter::Post> FCNotifyCenter::postedNamesForTesting() const
{
    std::lock_guard lock(mutex_);
    return record_;
}

void FCNotifyCenter::clearRecordForTesting()
{
    std::lock_guard lock(mutex_);
    record_.clear();
}
