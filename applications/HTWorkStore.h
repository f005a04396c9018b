#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNQueue;
class HTWorkStore;

// One deferred unit of work and when it was made.
class HTWorkItem : public FNObject {
public:
    explicit HTWorkItem(std::function<void()> work);
    const std::function<void()>& work() const { return work_; }
    FNDate creationDate() const { return creationDate_; }

private:
    const std::function<void()> work_;
    const FNDate creationDate_;
};

// Told, on the store's observer queue, whenever the store's work changes.
class HTWorkStoreObserver {
public:
    virtual ~HTWorkStoreObserver() = default;
    virtual void workDidChange(const std::shared_ptr<HTWorkStore>& store) = 0;
};

// Deferred work filed under string keys, a bounded number per key, each item expiring a period
// after it was filed. The work is guarded by a serial work queue (adding does not wait, everything
// else does); observers are kept and called on a serial observer queue of their own.
class HTWorkStore : public FNObject {
public:
    using WorkItems = std::vector<std::shared_ptr<HTWorkItem>>;

    // 0 keeps every item.
    explicit HTWorkStore(std::uint32_t maximumNumberOfWorkItemsPerKey);
    ~HTWorkStore() override;

    // Newest first; the oldest items beyond the bound are dropped. Nothing without both.
    void addWorkItemForKey(const std::shared_ptr<HTWorkItem>& item, const std::string& key);
    // Takes the key's unexpired work out (possibly none); nothing for a key that was never given work.
    std::optional<WorkItems> dequeueWorkForKey(const std::string& key);
    void purgeWorkForKey(const std::string& key) { (void)dequeueWorkForKey(key); }
    // 0 or less keeps the key's work forever.
    void setWorkExpirationPeriodForKey(double seconds, const std::string& key);
    // Not guarded: set it before the store is shared.
    double defaultWorkExpirationPeriod() const { return defaultWorkExpirationPeriod_; }
    void setDefaultWorkExpirationPeriod(double seconds) { defaultWorkExpirationPeriod_ = seconds; }
    // Most recently given work first.
    std::vector<std::string> keysWithWork() const;

    // Listed once; adding again moves it to the end.
    void addObserver(const std::shared_ptr<HTWorkStoreObserver>& observer);
    void removeObserver(const std::shared_ptr<HTWorkStoreObserver>& observer);

    std::map<std::string, WorkItems> workItemsPerKey() const;
    std::vector<std::shared_ptr<HTWorkStoreObserver>> observers() const;
    std::uint32_t maxWorkPerKey() const { return maxWorkPerKey_; }
    // Waits until the queued changes and notifications have run.
    void waitUntilIdle() const;

    std::string description() const override;
    std::string debugDescription() const override;

private:
    void _expireWorkForKey(const std::string& key);
    void _notifyObservers();

    std::map<std::string, WorkItems> workItemsPerKey_;
    std::vector<std::string> keysWithWork_;
    std::map<std::string, double> workExpirationPeriods_;
    const std::shared_ptr<FNQueue> workQueue_;
    const std::uint32_t maxWorkPerKey_;
    std::vector<std::shared_ptr<HTWorkStoreObserver>> observers_;
    const std::shared_ptr<FNQueue> observerQueue_;
    double defaultWorkExpirationPeriod_ = 0;
};
