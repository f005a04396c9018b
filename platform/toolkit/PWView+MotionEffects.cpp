/*
 * Keeps one process-wide list of reasons for suspending motion effects, and a separate list of
 * effects on each view. Suspension holds while at least one reason remains. The two do not touch
 * each other here: an effect added during a suspension is stored all the same.
 */
#include "toolkit/PWView.h"

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWInterpolatingMotionEffect.h"

#include <algorithm>

namespace {

struct MotionEffectsState {
    std::vector<std::string> reasons;
    unsigned recenterCount = 0;
};

// Made on first use and never freed, so the pointer the hold report captures stays valid; a reset
// assigns into the same object.
MotionEffectsState& motionEffectsState()
{
    static auto* state = [] {
        auto* made = new MotionEffectsState;
        FNHoldRegistry::addProcessWideSource(
            "PWView", [made](FNHoldReport& report) { report.addEach("motion effects suspended", made->reasons); });
        return made;
    }();
    return *state;
}

// A suspension an earlier test left behind does not hold in the next.
const FNProcessStateReset kResetMotionEffects([] { motionEffectsState() = MotionEffectsState{}; });

} // namespace

// Reasons are not counted: beginning "a" twice and ending it once lifts it, while a different
// reason "b" would still suspend.
void PWView::_beginSuspendingMotionEffectsForReason(const std::string& reason)
{
    auto& reasons = motionEffectsState().reasons;
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
        reasons.push_back(reason);
}

void PWView::_endSuspendingMotionEffectsForReason(const std::string& reason)
{
    std::erase(motionEffectsState().reasons, reason);
}

bool PWView::_motionEffectsAreSuspended()
{
    return !motionEffectsState().reasons.empty();
}

std::vector<std::string> PWView::_motionEffectSuspensionReasons()
{
    return motionEffectsState().reasons;
}

void PWView::_recenterMotionEffects()
{
    ++motionEffectsState().recenterCount;
}

unsigned PWView::_motionEffectRecenterCountForTesting()
{
    return motionEffectsState().recenterCount;
}

bool PWView::_motionEffectsSupported()
{
    // Follows the accessibility setting alone; a suspension does not change the answer.
    return !PWAccessibilityIsReduceMotionEnabled();
}

void PWView::addMotionEffect(const std::shared_ptr<PWInterpolatingMotionEffect>& effect)
{
    // Null and repeats are dropped, so one removal is enough.
    if (effect && std::find(motionEffects_.begin(), motionEffects_.end(), effect) == motionEffects_.end())
        motionEffects_.push_back(effect);
}

void PWView::removeMotionEffect(const std::shared_ptr<PWInterpolatingMotionEffect>& effect)
{
    std::erase(motionEffects_, effect);
}
