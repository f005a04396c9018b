#include "toolkit/PWView.h"

#include <algorithm>

namespace {

struct MotionEffectsState {
    std::vector<std::string> reasons;
    unsigned recenterCount = 0;
};

MotionEffectsState& motionEffects()
{
    static auto* state = new MotionEffectsState;
    return *state;
}

} // namespace

void PWView::_beginSuspendingMotionEffectsForReason(const std::string& reason)
{
    auto& reasons = motionEffects().reasons;
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
        reasons.push_back(reason);
}

void PWView::_endSuspendingMotionEffectsForReason(const std::string& reason)
{
    std::erase(motionEffects().reasons, reason);
}

bool PWView::_motionEffectsAreSuspended()
{
    return !motionEffects().reasons.empty();
}

std::vector<std::string> PWView::_motionEffectSuspensionReasons()
{
    return motionEffects().reasons;
}

void PWView::_recenterMotionEffects()
{
    ++motionEffects().recenterCount;
}

unsigned PWView::_motionEffectRecenterCountForTesting()
{
    return motionEffects().recenterCount;
}
