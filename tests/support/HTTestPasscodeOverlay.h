#pragma once

#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "support/HTTestLockScreen.h"

#include <memory>
#include <string>

// The keypad of the passcode the lock screen asks for over itself, while it asks.
inline std::shared_ptr<HTUIPasscodeLockViewWithKeypad> HTPasscodeOverlayKeypad()
{
    const auto overlay = HTTestLockScreen()->passcodeOverlayViewController();
    return overlay ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(overlay->passcodeView()->passcodeView()) : nullptr;
}

// Presses the digits on that keypad, as a finger would one after another.
inline void HTTypeOnPasscodeOverlay(const std::string& digits)
{
    for (char digit : digits)
        HTPasscodeOverlayKeypad()->numberPad()->_keyPressed(digit - '0');
}
