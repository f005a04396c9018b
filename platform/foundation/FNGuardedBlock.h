#pragma once

#include <memory>
#include <utility>

// A weak reference to an object that lives in a shared_ptr, typed as the object's own class.
// Empty while the object is not owned yet (in its constructor) or already dying.
template <typename Owner> std::weak_ptr<Owner> FNWeakSelf(Owner* self)
{
    return std::static_pointer_cast<Owner>(self->weak_from_this().lock());
}

// Wraps a body so it runs only while its owner lives, for timers, delayed work and observer
// blocks: the body gets the owner (kept alive for the call) and the block's own arguments.
//   FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(2.0, false,
//       FNGuardedBlock(FNWeakSelf(this), [](HTThing& self, FNTimer&) { self.reset(); }));
template <typename Owner, typename Body> auto FNGuardedBlock(std::weak_ptr<Owner> owner, Body body)
{
    return [owner = std::move(owner), body = std::move(body)](auto&&... arguments) {
        if (std::shared_ptr<Owner> strong = owner.lock())
            body(*strong, std::forward<decltype(arguments)>(arguments)...);
    };
}
