#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "support/HTWaitUntilTouchable.h"
#include "toolkit/PWTouchInjector.h"

#include <memory>
#include <string>

// Fingers on the centres of a drawn number pad's digit keys ("<" its delete key), one after
// another, the main queue run after each; the first once the view holding the pad has come in.
inline void HTTapNumberPadKeys(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTNumberPadWithDelegate>& numberPad,
                               const std::string& keys)
{
    view->layoutIfNeeded();
    bool first = true;
    for (char digit : keys) {
        const std::size_t slot = digit == '<' ? 11 : digit == '0' ? 10 : std::size_t(digit - '1');
        const auto& key = numberPad->keyViews().at(slot);
        const FNRect frame = key->convertRectToView(key->bounds(), nullptr);
        if (first)
            HTWaitUntilTouchableAtPoint(view, {frame.midX(), frame.midY()});
        first = false;
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

inline void HTTapKeypadDigits(const std::shared_ptr<HTUIPasscodeLockViewWithKeypad>& pad, const std::string& digits)
{
    HTTapNumberPadKeys(pad, pad->numberPad(), digits);
}
