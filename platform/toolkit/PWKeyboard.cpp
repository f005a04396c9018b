#include "toolkit/PWKeyboard.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <memory>

namespace {

struct PWKeyboardState {
    bool automaticAppearance = true;
    bool orderedIn = false;
    double lastDuration = 0;
    std::shared_ptr<FNCancellable> slide;
};

std::shared_ptr<PWKeyboardState> keyboardState()
{
    static FNProcessWide<PWKeyboardState> shared;
    return shared.get();
}

PWKeyboardState& keyboard() { return *keyboardState(); }

void order(bool in, bool animated)
{
    auto& state = keyboard();
    if (state.slide)
        state.slide->cancel();
    state.slide = nullptr;
    state.orderedIn = in;
    state.lastDuration = animated ? PWKeyboardOrderAnimationDuration : 0;
    if (!animated)
        return;
    std::weak_ptr<PWKeyboardState> weak = keyboardState();
    state.slide = FNQueue::main()->asyncAfter(PWKeyboardOrderAnimationDuration, [weak] {
        if (auto ended = weak.lock())
            ended->slide = nullptr;
    });
}

} // namespace

bool PWKeyboardIsAutomaticAppearanceEnabled() { return keyboard().automaticAppearance; }
void PWKeyboardEnableAutomaticAppearance() { keyboard().automaticAppearance = true; }
void PWKeyboardDisableAutomaticAppearance() { keyboard().automaticAppearance = false; }
void PWKeyboardOrderInAutomatic() { order(true, true); }
void PWKeyboardOrderOutAutomatic() { order(false, true); }
void PWKeyboardOrderInAutomaticSkippingAnimation() { order(true, false); }
void PWKeyboardOrderOutAutomaticSkippingAnimation() { order(false, false); }
bool PWKeyboardIsOrderedIn() { return keyboard().orderedIn; }
bool PWKeyboardIsAnimating() { return keyboard().slide != nullptr; }
double PWKeyboardLastOrderDuration() { return keyboard().lastDuration; }
