/*
 * Sends a post to this process's own observers through the main queue and, while a FNRecordRequest
 * is live, keeps a copy for postedNotificationsForTesting. The mutex guards the kept list;
 * delivery runs without it.
 */
#include "foundation/FNDistributedNotificationCenter.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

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
    if (FNRecordRequest::isAnyLive()) {
        std::lock_guard lock(mutex_);
        // At 1,024 kept posts the oldest goes first, so post 1,025 pushes out post 1.
        if (posts_.size() == kKeptPosts)
            posts_.erase(posts_.begin());
        posts_.push_back({name, userInfo, deliverImmediately});
    }
    // The block holds the centre weakly: if it is gone by the time the main queue runs the block,
    // the post is dropped.
    std::weak_ptr<FNDistributedNotificationCenter> weakSelf =
        std::static_pointer_cast<FNDistributedNotificationCenter>(shared_from_this());
    FNQueue::main()->async([weakSelf, name, userInfo = std::move(userInfo)] {
        if (auto self = weakSelf.lock())
            FNNotificationCenter::defaultCenter()->postNotificationName(name, self, userInfo);
    });
}

std::vector<FNDistributedNotificationCenter::Post> FNDistributedNotificationCenter::postedNotificationsForTesting() const
{
    std::lock_guard lock(mutex_);
    return posts_;
}
