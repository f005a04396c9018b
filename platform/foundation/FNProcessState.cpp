#include "foundation/FNProcessState.h"

#include <mutex>
#include <vector>

namespace {

struct Resets {
    std::mutex mutex;
    std::vector<std::function<void()>> early;
    std::vector<std::function<void()>> late;
    std::vector<std::shared_ptr<void>> retired;
    std::vector<std::shared_ptr<void>> held;
};

Resets& resets()
{
    // Never destroyed: registrations come from static initialisers in any order.
    static auto* registered = new Resets;
    return *registered;
}

} // namespace

void FNProcessState::addReset(std::function<void()> reset, Order order)
{
    std::lock_guard lock(resets().mutex);
    (order == Order::Late ? resets().late : resets().early).push_back(std::move(reset));
}

void FNProcessState::resetForTesting()
{
    std::vector<std::function<void()>> early, late;
    {
        std::lock_guard lock(resets().mutex);
        early = resets().early;
        late = resets().late;
    }
    for (auto reset = early.rbegin(); reset != early.rend(); ++reset)
        (*reset)();
    for (auto reset = late.rbegin(); reset != late.rend(); ++reset)
        (*reset)();
}

void FNProcessState::releaseRetired()
{
    // Teardown may make state again (a destructor asking for a singleton); reset that too.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::shared_ptr<void>> retired;
        {
            std::lock_guard lock(resets().mutex);
            retired.swap(resets().retired);
        }
        if (retired.empty())
            return;
        std::vector<std::weak_ptr<void>> released(retired.begin(), retired.end());
        retired.clear();
        resetForTesting();
        // Whatever something else still holds (a cycle of its own) stays reachable to the end.
        std::lock_guard lock(resets().mutex);
        for (const auto& object : released)
            if (auto held = object.lock())
                resets().held.push_back(std::move(held));
    }
}

void FNProcessState::retire(std::shared_ptr<void> object)
{
    if (!object)
        return;
    std::lock_guard lock(resets().mutex);
    resets().retired.push_back(std::move(object));
}
