#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "toolkit/PWTouchInjector.h"

#include <memory>
#include <string>

// Fingers on the centres of a drawn keypad's digit keys, one after another, the main queue run
// after each.
inline void HTTapKeypadDigits(const std::shared_ptr<HTUIPasscodeLockViewWithKeypad>& pad, const std::string& digits)
{
    pad->layoutIfNeeded();
    for (char digit : digits) {
        const std::size_t slot = digit == '0' ? 10 : std::size_t(digit - '1');
        const auto& key = pad->numberPad()->keyViews().at(slot);
        const FNRect frame = key->convertRectToView(key->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}
