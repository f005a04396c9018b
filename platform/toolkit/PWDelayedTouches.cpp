/*
 * Keeps one list of the fingers held back, as weak pointers, so that being listed does not keep a
 * touch alive; the setter rewrites the list and the query searches it.
 */
#include "toolkit/PWDelayedTouches.h"

#include "foundation/FNProcessState.h"
#include "toolkit/PWTouch.h"

#include <algorithm>
#include <vector>

namespace {

// Few fingers are ever held at once; a finger gone is dropped at the next change.
std::vector<std::weak_ptr<PWTouch>>& delayedTouches()
{
    static std::vector<std::weak_ptr<PWTouch>> touches;
    return touches;
}
const FNProcessStateReset kResetDelayedTouches([] { delayedTouches().clear(); });

} // namespace

bool PWTouchIsDelayedForView(const std::shared_ptr<PWTouch>& touch)
{
    const auto& touches = delayedTouches();
    return touch && std::any_of(touches.begin(), touches.end(), [&touch](const auto& weak) { return weak.lock() == touch; });
}

void PWTouchSetDelayedForView(const std::shared_ptr<PWTouch>& touch, bool delayed)
{
    auto& touches = delayedTouches();
    // Any earlier entry of the touch goes first, so marking it twice leaves one entry; a null
    // touch just sweeps out expired ones.
    std::erase_if(touches, [&touch](const auto& weak) {
        auto held = weak.lock();
        return !held || held == touch;
    });
    if (touch && delayed)
        touches.push_back(touch);
}
