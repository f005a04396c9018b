#include "applications/HTWorkStore.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

#include <algorithm>

HTWorkItem::HTWorkItem(std::function<void()> work) : work_(std::move(work)), creationDate_(FNClock::current().now()) {}

HTWorkStore::HTWorkStore(std::uint32_t maximumNumberOfWorkItemsPerKey)
    : workQueue_(FNQueue::serial("com.varnel.HTWorkStore.workQueue")), maxWorkPerKey_(maximumNumberOfWorkItemsPerKey),
      observerQueue_(FNQueue::serial("com.varnel.HTWorkStore.observerQueue"))
{
}

HTWorkStore::~HTWorkStore() = default;

void HTWorkStore::addWorkItemForKey(const std::shared_ptr<HTWorkItem>& item, const std::string& key)
{
    if (!item || key.empty())
        return;
    std::weak_ptr<HTWorkStore> weakSelf = std::static_pointer_cast<HTWorkStore>(shared_from_this());
    workQueue_->async([weakSelf, item, key] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto& items = self->workItemsPerKey_[key];
        self->_expireWorkForKey(key);
        items.insert(items.begin(), item);
        if (self->maxWorkPerKey_ != 0 && items.size() > self->maxWorkPerKey_)
            items.resize(self->maxWorkPerKey_);
        std::erase(self->keysWithWork_, key);
        self->keysWithWork_.insert(self->keysWithWork_.begin(), key);
        self->_notifyObservers();
    });
}

std::optional<HTWorkStore::WorkItems> HTWorkStore::dequeueWorkForKey(const std::string& key)
{
    std::optional<WorkItems> taken;
    workQueue_->sync([this, &key, &taken] {
        auto found = workItemsPerKey_.find(key);
        if (found == workItemsPerKey_.end())
            return;
        _expireWorkForKey(key);
        taken = std::move(found->second);
        workItemsPerKey_.erase(found);
        std::erase(keysWithWork_, key);
        _notifyObservers();
    });
    return taken;
}

void HTWorkStore::setWorkExpirationPeriodForKey(double seconds, const std::string& key)
{
    if (key.empty())
        return;
    workQueue_->sync([this, seconds, &key] { workExpirationPeriods_[key] = seconds; });
}

std::vector<std::string> HTWorkStore::keysWithWork() const
{
    std::vector<std::string> keys;
    workQueue_->sync([this, &keys] { keys = keysWithWork_; });
    return keys;
}

void HTWorkStore::_expireWorkForKey(const std::string& key)
{
    auto found = workItemsPerKey_.find(key);
    if (found == workItemsPerKey_.end() || found->second.empty())
        return;
    auto own = workExpirationPeriods_.find(key);
    const double period = own != workExpirationPeriods_.end() ? own->second : defaultWorkExpirationPeriod_;
    if (period <= 0)
        return;
    const FNDate cutoff = FNClock::current().now().dateByAddingTimeInterval(-period);
    std::erase_if(found->second, [cutoff](const std::shared_ptr<HTWorkItem>& item) {
        return item->creationDate().timeIntervalSinceDate(cutoff) < 0;
    });
}

void HTWorkStore::_notifyObservers()
{
    std::weak_ptr<HTWorkStore> weakSelf = std::static_pointer_cast<HTWorkStore>(shared_from_this());
    observerQueue_->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // A copy: an observer may add or remove observers while it is told.
        const auto observers = self->observers_;
        for (const auto& observer : observers)
            observer->workDidChange(self);
    });
}

void HTWorkStore::addObserver(const std::shared_ptr<HTWorkStoreObserver>& observer)
{
    if (!observer)
        return;
    std::weak_ptr<HTWorkStore> weakSelf = std::static_pointer_cast<HTWorkStore>(shared_from_this());
    observerQueue_->async([weakSelf, observer] {
        if (auto self = weakSelf.lock()) {
            std::erase(self->observers_, observer);
            self->observers_.push_back(observer);
        }
    });
}

void HTWorkStore::removeObserver(const std::shared_ptr<HTWorkStoreObserver>& observer)
{
    if (!observer)
        return;
    std::weak_ptr<HTWorkStore> weakSelf = std::static_pointer_cast<HTWorkStore>(shared_from_this());
    observerQueue_->async([weakSelf, observer] {
        if (auto self = weakSelf.lock())
            std::erase(self->observers_, observer);
    });
}

std::map<std::string, HTWorkStore::WorkItems> HTWorkStore::workItemsPerKey() const
{
    std::map<std::string, WorkItems> items;
    workQueue_->sync([this, &items] { items = workItemsPerKey_; });
    return items;
}

std::vector<std::shared_ptr<HTWorkStoreObserver>> HTWorkStore::observers() const
{
    std::vector<std::shared_ptr<HTWorkStoreObserver>> observers;
    observerQueue_->sync([this, &observers] { observers = observers_; });
    return observers;
}

void HTWorkStore::waitUntilIdle() const
{
    workQueue_->sync([] {});
    observerQueue_->sync([] {});
}

std::string HTWorkStore::description() const
{
    return FNFormat("<%@ %p; maxWork: %d>", className(), static_cast<const void*>(this), maxWorkPerKey_);
}

std::string HTWorkStore::debugDescription() const
{
    std::string keys, map;
    workQueue_->sync([this, &keys, &map] {
        for (const auto& key : keysWithWork_)
            keys += (keys.empty() ? "" : ", ") + key;
        for (const auto& [key, items] : workItemsPerKey_)
            map += FNFormat("%@%@: %d", map.empty() ? "" : ", ", key, static_cast<std::int64_t>(items.size()));
    });
    return FNFormat("%@\nkeysWithWork: (%@)\nworkItemsPerKey: {%@}", description(), keys, map);
}
