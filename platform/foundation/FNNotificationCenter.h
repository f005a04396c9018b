#pragma once

#include "foundation/FNCancellable.h"
#include "foundation/FNNotification.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FNQueue;

using FNNotificationBlock = std::function<void(const std::shared_ptr<FNNotification>&)>;

// The guard of one observation of a notification centre: the observation ends when the guard is
// invalidated or dies, so no observer outlives its place in the centre's list.
class FNNotificationObservation : public FNCancellable {
public:
    explicit FNNotificationObservation(std::function<void()> end) : FNCancellable(std::move(end)) {}
    ~FNNotificationObservation() override { cancel(); }

    void invalidate() { cancel(); }
    bool isValid() const { return !isCancelled(); }
};

// Delivers notifications within the process to the observers of their name and object. Posting
// delivers to a snapshot of the observers, in the order they were added, skipping those that end
// meanwhile; an observer that throws is logged and the others still get the notification. Observers
// are kept by name, so a post costs what its own observers cost, not what the whole process observes.
class FNNotificationCenter : public FNObject {
public:
    FNNotificationCenter();
    ~FNNotificationCenter() override;

    static std::shared_ptr<FNNotificationCenter> defaultCenter();

    // Observes notifications of the name (empty: any name) posted by the object (nullptr: any
    // object; compared by identity). Without a queue the block runs at once on the posting thread;
    // with one it is queued there, and skipped if the observation has ended by the time it runs.
    [[nodiscard]] std::shared_ptr<FNNotificationObservation>
    addObserverForName(const std::string& name, const FNObjectRef& object, std::shared_ptr<FNQueue> queue,
                       FNNotificationBlock block);
    // One observation of several names (distinct, none empty), in one place in the order of each:
    // cheaper than one per name for an observer that follows several notices of one object.
    [[nodiscard]] std::shared_ptr<FNNotificationObservation>
    addObserverForNames(std::initializer_list<std::string_view> names, const FNObjectRef& object,
                        std::shared_ptr<FNQueue> queue, FNNotificationBlock block);
    // The same for an observer that lives as long as its owner: the observation ends when the owner
    // dies (or removeObserver is called), and the owner is kept alive while the block runs.
    void addObserverForName(std::weak_ptr<FNObject> owner, const std::string& name, const FNObjectRef& object,
                            std::shared_ptr<FNQueue> queue, FNNotificationBlock block);
    // Ends every observation made with this owner.
    void removeObserver(const FNObject* owner);

    void postNotification(const std::shared_ptr<FNNotification>& notification);
    // The name is copied only when someone observes it.
    void postNotificationName(std::string_view name, FNObjectRef object = nullptr, FNValue userInfo = FNValue());
    // Whether a post of the name now would reach anyone (observers of it or of every name), for a
    // poster whose user info costs more to make than the post.
    bool isObserved(std::string_view name);

private:
    struct Registration;

    std::shared_ptr<Registration> addRegistration(std::initializer_list<std::string_view> names, const FNObjectRef& object,
                                                  std::shared_ptr<FNQueue> queue, FNNotificationBlock block,
                                                  std::optional<std::weak_ptr<FNObject>> owner);
    void listRegistration(std::string_view name, const std::shared_ptr<Registration>& registration);
    std::shared_ptr<FNNotificationObservation> guardOf(const std::shared_ptr<Registration>& registration);
    void removeRegistration(const Registration* registration);
    // Drops the owned observers whose owner died from every list, once the lists have doubled since
    // the last sweep, so owners of names nobody posts do not pile up.
    void sweepDeadOwnersIfGrown();
    // Drops the owner index's entries of observers no longer listed, once they outnumber the
    // listed observers twice over.
    void pruneOwnerIndexIfGrown();
    static void deliver(const Registration& registration, const std::shared_ptr<FNNotification>& notification);

    using Registrations = std::vector<std::shared_ptr<Registration>>;
    // The observers one post reaches, gathered under the lock and told after it (a few in place).
    using Reached = std::pmr::vector<std::shared_ptr<Registration>>;
    void gatherReached(std::string_view name, Reached& reached);
    static void tell(const Reached& reached, const std::shared_ptr<FNNotification>& notification);

    std::mutex mutex_;
    // Looked up by view, so that a post names what it posts without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // By observed name; the empty name holds the observers of every name.
    using ByName = std::unordered_map<std::string, Registrations, NameHash, std::equal_to<>>;
    ByName byName_;
    // The empty name's list while it is there: most posts have no observer of every name to merge,
    // and need not look it up to know.
    Registrations* everyName_ = nullptr;
    ByName::iterator eraseName(ByName::iterator entry);
    // Owned observers by their owner's address, so that removing an owner visits its own lists and
    // not every one. Held weakly: an entry goes stale when its observer leaves its list another way.
    std::unordered_map<const FNObject*, std::vector<std::weak_ptr<Registration>>> byOwner_;
    size_t ownerIndexCount_ = 0;
    uint64_t nextOrder_ = 0;
    size_t registrationCount_ = 0;
    size_t countAfterSweep_ = 0;
};
