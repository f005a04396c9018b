#include "foundation/FNDistributedNotificationCenter.h"

#include "foundation/FNProcessState.h"

namespace {

constexpr std::size_t kKeptPosts = 1024;

} // namespace

std::shared_ptr<FNDistributedNotificationCenter> FNDistributedNotificationCenter::defaultCenter()
{
    static FNProcessWide<FNDistributedNotificationCenter> shared;
    return shared.get();
}

void FNDistributedNotificationCenter::postNotificationNameObjectUserInfoDeliverImmediately(const std::string& name, const std::string&,
                                                                                           FNValue userInfo, bool deliverImmediately)
{
    std::lock_guard lock(mutex_);
    if (posts_.size() == kKeptPosts)
        posts_.erase(posts_.begin());
    posts_.push_back({name, std::move(userInfo), deliverImmediately});
}

std::vector<FNDistributedNotificationCenter::Post> FNDistributedNotificationCenter::postedNotificationsForTesting() const
{
    std::lock_guard lock(mutex_);
    return posts_;
}
