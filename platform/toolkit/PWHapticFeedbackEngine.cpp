/*
 * Keeps two ordered records for the whole process, the kinds played and the kinds being prepared;
 * playing a kind leaves its preparation in place.
 */
#include "toolkit/PWHapticFeedbackEngine.h"

#include "foundation/FNProcessState.h"

#include <algorithm>

std::shared_ptr<PWHapticFeedbackEngine> PWHapticFeedbackEngine::sharedInstance()
{
    static FNProcessWide<PWHapticFeedbackEngine> shared;
    return shared.get();
}

void PWHapticFeedbackEngine::prepareFeedback(int kind)
{
    prepared_.push_back(kind);
}

void PWHapticFeedbackEngine::endPreparingFeedback(int kind)
{
    // Takes out one entry only: ending 0 in {0, 1, 0} leaves {1, 0}. An end without a matching
    // start does nothing.
    if (auto found = std::find(prepared_.begin(), prepared_.end(), kind); found != prepared_.end())
        prepared_.erase(found);
}

void PWHapticFeedbackEngine::actuateFeedback(int kind)
{
    actuated_.push_back(kind);
}
