#include "foundation/FNNotificationCenter.h"

#include "foundation/FNAssert.h"
#include "foundation/FNInPlaceVector.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>

// One observation in the centre's list.
struct FNNotificationCenter::Registration {
    // The keys of the lists it is in, which stay while it is listed there: no copy per observer.
    const std::string* name = nullptr;
    std::vector<const std::string*> otherNames;
    // When it was added: a post reaches the observers of its name and of every name in this order.
    uint64_t order = 0;
    // The object filter, held weakly: a dead object matches nothing, not even a new one at its address.
    const FNObject* object = nullptr;
    std::weak_ptr<FNObject> weakObject;
    std::shared_ptr<FNQueue> queue;
    FNNotificationBlock block;
    bool hasOwner = false;
    std::weak_ptr<FNObject> owner;
    // The owner's address, its key in the owner index.
    const FNObject* ownerAddress = nullptr;
    std::atomic<bool> valid{true};

    bool matches(const FNNotification& notification) const
    {
        if (!object)
            return true;
        const FNObjectRef& posted = notification.object();
        return posted.get() == object && !weakObject.owner_before(posted) && !posted.owner_before(weakObject);
    }

    // Whether the observer is still there: valid and, for an owned one, its owner alive (kept so).
    bool isLive(std::shared_ptr<FNObject>& keptOwner) const
    {
        if (!valid.load())
            return false;
        if (hasOwner)
            keptOwner = owner.lock();
        return !hasOwner || keptOwner;
    }

    bool ownerDied() const { return hasOwner && owner.expired(); }
};

namespace {

constexpr size_t minimumSweepCount = 64;

} // namespace

FNNotificationCenter::FNNotificationCenter() = default;

FNNotificationCenter::~FNNotificationCenter()
{
    for (const auto& [name, registrations] : byName_)
        for (const std::shared_ptr<Registration>& registration : registrations)
            registration->valid.store(false);
}

std::shared_ptr<FNNotificationCenter> FNNotificationCenter::defaultCenter()
{
    static FNProcessWide<FNNotificationCenter> center(nullptr, FNProcessState::Order::Late);
    return center.get();
}

std::shared_ptr<FNNotificationCenter::Registration>
FNNotificationCenter::addRegistration(std::initializer_list<std::string_view> names, const FNObjectRef& object,
                                      std::shared_ptr<FNQueue> queue, FNNotificationBlock block,
                                      std::optional<std::weak_ptr<FNObject>> owner)
{
    if (!block)
        throw std::invalid_argument("FNNotificationCenter: an observer needs a block");
    // A post reaches a registration through one list only: a name twice, or every name beside
    // another, would call it twice.
    if (names.size() == 0)
        throw std::invalid_argument("FNNotificationCenter: an observer needs a name");
    for (auto name = names.begin(); names.size() > 1 && name != names.end(); ++name)
        if (name->empty() || std::find(names.begin(), name, *name) != name)
            throw std::invalid_argument("FNNotificationCenter: observed names must be distinct and not empty");
    auto registration = std::make_shared<Registration>();
    registration->otherNames.reserve(names.size() - 1);
    registration->object = object.get();
    registration->weakObject = object;
    registration->queue = std::move(queue);
    registration->block = std::move(block);
    registration->hasOwner = owner.has_value();
    registration->owner = owner.value_or(std::weak_ptr<FNObject>());
    registration->ownerAddress = registration->owner.lock().get();
    std::lock_guard lock(mutex_);
    registration->order = nextOrder_++;
    for (std::string_view name : names)
        listRegistration(name, registration);
    if (registration->hasOwner) {
        byOwner_[registration->ownerAddress].push_back(registration);
        ++ownerIndexCount_;
    }
    sweepDeadOwnersIfGrown();
    pruneOwnerIndexIfGrown();
    return registration;
}

void FNNotificationCenter::listRegistration(std::string_view name, const std::shared_ptr<Registration>& registration)
{
    auto entry = byName_.find(name);
    if (entry == byName_.end()) {
        entry = byName_.emplace(std::string(name), Registrations()).first;
        if (name.empty())
            everyName_ = &entry->second;
    }
    if (registration->name)
        registration->otherNames.push_back(&entry->first);
    else
        registration->name = &entry->first;
    Registrations& named = entry->second;
    // Owners of a name nobody posts die without the post that would drop them, and a dead owner's
    // weak reference keeps its memory: a full list drops them before it grows, and grows anyway
    // unless that freed a quarter of it, so adding stays cheap however the owners come and go.
    if (named.size() == named.capacity() && !named.empty()) {
        const std::size_t dropped = std::erase_if(named, [](const auto& each) { return each->ownerDied(); });
        registrationCount_ -= dropped;
        if (dropped * 4 < named.capacity())
            named.reserve(2 * named.capacity());
    }
    named.push_back(registration);
    ++registrationCount_;
}

std::shared_ptr<FNNotificationObservation>
FNNotificationCenter::guardOf(const std::shared_ptr<Registration>& registration)
{
    return std::make_shared<FNNotificationObservation>(
        [weakCenter = std::weak_ptr(std::static_pointer_cast<FNNotificationCenter>(shared_from_this())),
         weakRegistration = std::weak_ptr(registration)] {
            std::shared_ptr<Registration> registration = weakRegistration.lock();
            if (!registration)
                return;
            registration->valid.store(false);
            if (std::shared_ptr<FNNotificationCenter> center = weakCenter.lock())
                center->removeRegistration(registration.get());
        });
}

std::shared_ptr<FNNotificationObservation>
FNNotificationCenter::addObserverForName(const std::string& name, const FNObjectRef& object,
                                         std::shared_ptr<FNQueue> queue, FNNotificationBlock block)
{
    return guardOf(addRegistration({name}, object, std::move(queue), std::move(block), std::nullopt));
}

std::shared_ptr<FNNotificationObservation>
FNNotificationCenter::addObserverForNames(std::initializer_list<std::string_view> names, const FNObjectRef& object,
                                          std::shared_ptr<FNQueue> queue, FNNotificationBlock block)
{
    return guardOf(addRegistration(names, object, std::move(queue), std::move(block), std::nullopt));
}

void FNNotificationCenter::addObserverForName(std::weak_ptr<FNObject> owner, const std::string& name,
                                              const FNObjectRef& object, std::shared_ptr<FNQueue> queue,
                                              FNNotificationBlock block)
{
    if (owner.expired())
        throw std::invalid_argument("FNNotificationCenter: an owned observer needs a living owner");
    addRegistration({name}, object, std::move(queue), std::move(block), std::move(owner));
}

void FNNotificationCenter::removeObserver(const FNObject* owner)
{
    std::lock_guard lock(mutex_);
    auto indexed = byOwner_.find(owner);
    if (indexed == byOwner_.end())
        return;
    // Observers of an earlier owner at the same address are dead ones: they go from the index too.
    const std::vector<std::weak_ptr<Registration>> owned = std::move(indexed->second);
    byOwner_.erase(indexed);
    ownerIndexCount_ -= owned.size();
    for (const std::weak_ptr<Registration>& each : owned) {
        std::shared_ptr<Registration> registration = each.lock();
        // Valid with its owner alive, an owned observer is still in its list: only its owner's
        // removal or death takes it out.
        if (!registration || !registration->valid.load() || registration->owner.lock().get() != owner)
            continue;
        registration->valid.store(false);
        auto entry = byName_.find(*registration->name);
        if (entry == byName_.end())
            continue;
        registrationCount_ -= std::erase(entry->second, registration);
        if (entry->second.empty())
            eraseName(entry);
    }
}

void FNNotificationCenter::pruneOwnerIndexIfGrown()
{
    if (ownerIndexCount_ < std::max(minimumSweepCount, 2 * registrationCount_))
        return;
    ownerIndexCount_ = 0;
    for (auto entry = byOwner_.begin(); entry != byOwner_.end();) {
        std::erase_if(entry->second, [](const std::weak_ptr<Registration>& each) {
            std::shared_ptr<Registration> registration = each.lock();
            return !registration || !registration->valid.load() || registration->ownerDied();
        });
        ownerIndexCount_ += entry->second.size();
        entry = entry->second.empty() ? byOwner_.erase(entry) : std::next(entry);
    }
}

FNNotificationCenter::ByName::iterator FNNotificationCenter::eraseName(ByName::iterator entry)
{
    if (&entry->second == everyName_)
        everyName_ = nullptr;
    return byName_.erase(entry);
}

void FNNotificationCenter::removeRegistration(const Registration* registration)
{
    std::lock_guard lock(mutex_);
    // Only its guard takes a guarded registration out of its lists, so they are still there.
    auto unlist = [this, registration](const std::string* name) {
        auto entry = byName_.find(*name);
        if (entry == byName_.end())
            return;
        registrationCount_ -= std::erase_if(entry->second, [registration](const auto& each) { return each.get() == registration; });
        if (entry->second.empty())
            eraseName(entry);
    };
    for (const std::string* name : registration->otherNames)
        unlist(name);
    unlist(registration->name);
}

void FNNotificationCenter::sweepDeadOwnersIfGrown()
{
    if (registrationCount_ < std::max(minimumSweepCount, 2 * countAfterSweep_))
        return;
    for (auto entry = byName_.begin(); entry != byName_.end();) {
        registrationCount_ -= std::erase_if(entry->second, [](const auto& each) { return each->ownerDied(); });
        entry = entry->second.empty() ? eraseName(entry) : std::next(entry);
    }
    countAfterSweep_ = registrationCount_;
}

bool FNNotificationCenter::isObserved(std::string_view name)
{
    std::lock_guard lock(mutex_);
    return byName_.contains(name) || (!name.empty() && everyName_);
}

void FNNotificationCenter::postNotificationName(std::string_view name, FNObjectRef object, FNValue userInfo)
{
    // Most names a shell posts have nobody listening at that moment: nothing to make or tell.
    FNInPlaceVector<std::shared_ptr<Registration>, 16> reached;
    gatherReached(name, reached);
    if (reached.empty())
        return;
    tell(reached, std::make_shared<FNNotification>(std::string(name), std::move(object), std::move(userInfo)));
}

void FNNotificationCenter::postNotification(const std::shared_ptr<FNNotification>& notification)
{
    if (!notification)
        throw std::invalid_argument("FNNotificationCenter: cannot post a null notification");
    FNInPlaceVector<std::shared_ptr<Registration>, 16> reached;
    gatherReached(notification->name(), reached);
    tell(reached, notification);
}

void FNNotificationCenter::gatherReached(std::string_view name, Reached& reached)
{
    std::lock_guard lock(mutex_);
    // The observers of this name and of every name, merged back into the order they were added;
    // owned observers whose owner died leave their lists here.
    auto living = [this](Registrations* registrations) -> const Registrations* {
        if (registrations)
            registrationCount_ -= std::erase_if(*registrations, [](const auto& each) { return each->ownerDied(); });
        return registrations;
    };
    const Registrations none;
    auto entry = byName_.find(name);
    const Registrations* named = living(entry == byName_.end() ? nullptr : &entry->second);
    const Registrations* everyName = name.empty() ? nullptr : living(everyName_);
    named = named ? named : &none;
    everyName = everyName ? everyName : &none;
    reached.reserve(named->size() + everyName->size());
    std::merge(named->begin(), named->end(), everyName->begin(), everyName->end(), std::back_inserter(reached),
               [](const auto& a, const auto& b) { return a->order < b->order; });
}

void FNNotificationCenter::tell(const Reached& reached, const std::shared_ptr<FNNotification>& notification)
{
    for (const std::shared_ptr<Registration>& registration : reached) {
        std::shared_ptr<FNObject> owner;
        if (!registration->matches(*notification) || !registration->isLive(owner))
            continue;
        if (!registration->queue) {
            deliver(*registration, notification);
            continue;
        }
        registration->queue->async([registration, notification] {
            std::shared_ptr<FNObject> owner;
            if (registration->isLive(owner))
                deliver(*registration, notification);
        });
    }
}

void FNNotificationCenter::deliver(const Registration& registration,
                                   const std::shared_ptr<FNNotification>& notification)
{
    try {
        registration.block(notification);
    } catch (const FNInternalInconsistencyException&) {
        throw; // a programming error: the poster (a test, say) must see it
    } catch (const std::exception& error) {
        FNLogError("FNNotificationCenter: an observer of %@ threw: %s", notification->name(), error.what());
    } catch (...) {
        FNLogError("FNNotificationCenter: an observer of %@ threw", notification->name());
    }
}
