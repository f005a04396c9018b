#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTDisableAppStatusBarAlphaChangesAssertion;

// Turns the shell's status bar from the lock screen's look to the home screen's (default style,
// the current folder's legibility, the time back on) while it is out of sight: it fades the bar
// out, switches the look and fades it back in; with reduce motion it switches at once. Each of
// the lock screen's ways home makes one and calls it once. Main thread only.
class HTLockToAppStatusBarAnimator : public FNObject {
public:
    HTLockToAppStatusBarAnimator() = default;
    ~HTLockToAppStatusBarAnimator() override;

    // Returns at once; the animation blocks keep the animator alive until the last has run.
    void animateStatusBarFromLockToHome();

    // Held while nobody else may change the bar's alpha; nullptr when none is.
    const std::shared_ptr<HTDisableAppStatusBarAlphaChangesAssertion>& disableStatusBarAlphaChangeAssertion() const
    {
        return disableStatusBarAlphaChangeAssertion_;
    }

private:
    void _takeAlphaChangeAssertion();
    void _dropAlphaChangeAssertion();

    std::shared_ptr<HTDisableAppStatusBarAlphaChangesAssertion> disableStatusBarAlphaChangeAssertion_;
};
