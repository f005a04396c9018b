#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "support/HTWaitUntilTouchable.h"
#include "toolkit/PWTouchInjector.h"

#include <memory>
#include <string>

// Fingers on the centres of a drawn keypad's digit keys, one after another, the main queue run
// after each; the first once the keypad has come in.
inline void HTTapKeypadDigits(const std::shared_ptr<HTUIPasscodeLockViewWithKeypad>& pad, const std::string& digits)
{
    pad->layoutIfNeeded();
    bool first = true;
    for (char digit : digits) {
        const std::size_t slot = digit == '0' ? 10 : std::size_t(digit - '1');
        const auto& key = pad->numberPad()->keyViews().at(slot);
        const FNRect frame = key->convertRectToView(key->bounds(), nullptr);
        if (first)
            HTWaitUntilTouchableAtPoint(pad, {frame.midX(), frame.midY()});
        first = false;
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}
