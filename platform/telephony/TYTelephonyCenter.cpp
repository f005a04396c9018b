/*
 * Keeps one default telephony centre whose registrations tie a weakly held observer to a callback,
 * a name and a suspension behaviour. A post walks the registrations in order and, for each match,
 * drops the information, keeps it in coalesced_ or passes it to deliver, which queues the callback
 * on the main queue. Leaving suspension sends the kept entries down the same deliver path. A
 * callback therefore never runs inside the post or the resume that caused it.
 */
#include "telephony/TYTelephonyCenter.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

namespace {

// Returns the slot itself by reference, so the getter can fill it in place.
std::shared_ptr<TYTelephonyCenter>& telephonyDefaultCenter()
{
    static std::shared_ptr<TYTelephonyCenter> center;
    // Registered once, on the first call. Its handler empties the slot before retiring the old
    // centre, so the next request for the default builds a fresh one.
    static const FNProcessStateReset kResetTelephonyCenter(
        [] { FNProcessState::retire(std::exchange(center, nullptr)); });
    return center;
}

} // namespace

// Nothing looks for duplicates: an observer added twice for one name is called twice per post.
// Only a weak reference is kept, so the caller has to keep the observer alive.
void TYTelephonyCenter::addObserver(const std::shared_ptr<FNObject>& observer, TYTelephonyCenterCallback callback,
                                    const std::string& name, TYSuspensionBehavior behavior)
{
    if (!observer || !callback || name.empty())
        return;
    registrations_.push_back(std::make_shared<Registration>(Registration{observer, std::move(callback), name, behavior}));
}

void TYTelephonyCenter::removeObserver(const FNObject* observer)
{
    // Destroying a registration also cancels its queued and coalesced deliveries, since those hold
    // it weakly. Registrations whose observer has died go in the same pass, whichever observer was
    // asked for.
    std::erase_if(registrations_, [observer](const auto& registration) {
        const auto alive = registration->observer.lock();
        return !alive || alive.get() == observer;
    });
}

void TYTelephonyCenter::postNotification(const std::string& name, const FNValue& userInfo)
{
    for (const auto& registration : registrations_) {
        if (registration->name != name)
            continue;
        if (suspended_ && registration->behavior == TYSuspensionBehavior::drop)
            continue;
        if (suspended_ && registration->behavior == TYSuspensionBehavior::coalesce) {
            // Matching by registration gives each one a single entry: posts of 1 and then 2 leave
            // one entry holding 2, in the place the first post took.
            auto kept = std::find_if(coalesced_.begin(), coalesced_.end(),
                                     [&](const auto& entry) { return entry.first.lock() == registration; });
            if (kept != coalesced_.end())
                kept->second = userInfo;
            else
                coalesced_.emplace_back(registration, userInfo);
            continue;
        }
        deliver(registration, name, userInfo);
    }
}

void TYTelephonyCenter::deliver(const std::shared_ptr<Registration>& registration, const std::string& name,
                                const FNValue& userInfo)
{
    std::weak_ptr<TYTelephonyCenter> weakCenter = std::static_pointer_cast<TYTelephonyCenter>(shared_from_this());
    std::weak_ptr<Registration> weakRegistration = registration;
    // Name and information are captured by value because the block runs after the caller's
    // references may have ended. Suspension isn't checked again here, so a notification queued
    // before suspending still arrives.
    FNQueue::main()->async([weakCenter, weakRegistration, name, userInfo] {
        auto center = weakCenter.lock();
        auto live = weakRegistration.lock();
        if (!center || !live)
            return;
        // The locked pointers keep the observer and the registration alive through the call, even
        // if the callback removes its own observer.
        if (auto observer = live->observer.lock())
            live->callback(*center, observer, name, userInfo);
    });
}

void TYTelephonyCenter::setSuspended(bool suspended)
{
    // Setting the same state again does nothing, so only a real change from suspended to running
    // flushes the kept entries.
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    if (suspended)
        return;
    // The exchange leaves coalesced_ empty, ready for the next suspension.
    for (auto& [weakRegistration, userInfo] : std::exchange(coalesced_, {})) {
        if (auto registration = weakRegistration.lock())
            deliver(registration, registration->name, userInfo);
    }
}

std::vector<std::string> TYTelephonyCenter::observedNames() const
{
    std::vector<std::string> names;
    for (const auto& registration : registrations_) {
        if (std::find(names.begin(), names.end(), registration->name) == names.end())
            names.push_back(registration->name);
    }
    return names;
}

bool TYTelephonyCenter::isObserving(const std::string& name) const
{
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [&](const auto& registration) { return registration->name == name; });
}

// The first registration of the name decides. An unknown name also gives drop, so isObserving is
// needed to tell the two apart.
TYSuspensionBehavior TYTelephonyCenter::behaviorForName(const std::string& name) const
{
    for (const auto& registration : registrations_) {
        if (registration->name == name)
            return registration->behavior;
    }
    return TYSuspensionBehavior::drop;
}

void TYTelephonyCenterSetDefaultRunloop()
{
    // Creates the default centre if there is none yet. The flag belongs to that instance, and
    // deliver uses the main queue whatever it says.
    TYTelephonyCenterGetDefault()->bound_ = true;
}

std::shared_ptr<TYTelephonyCenter> TYTelephonyCenterGetDefault()
{
    auto& center = telephonyDefaultCenter();
    if (!center)
        center = std::make_shared<TYTelephonyCenter>();
    return center;
}

void TYTelephonyCenterAddObserver(const std::shared_ptr<TYTelephonyCenter>& center, const std::shared_ptr<FNObject>& observer,
                                  TYTelephonyCenterCallback callback, const std::string& name, TYSuspensionBehavior behavior)
{
    if (center)
        center->addObserver(observer, std::move(callback), name, behavior);
}
