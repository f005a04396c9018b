#pragma once

#include <memory>

class HTUIPasscodeLockView;

// Makes the passcode view the user's passcode needs: a keypad for four or six digits, the
// keyboard for a longer number or letters.
class HTUIPasscodeLockViewFactory {
public:
    static std::shared_ptr<HTUIPasscodeLockView> passcodeLockViewForStyle(int style);
    // The style of the device's passcode (four digits with no device lock yet).
    static std::shared_ptr<HTUIPasscodeLockView> passcodeLockViewForUsersCurrentStyle();
    // For a passcode asked before an update installs tonight: the user's style, whose status text
    // its caller sets to name the night's window.
    static std::shared_ptr<HTUIPasscodeLockView> installTonightPasscodeLockViewForUsersCurrentStyle();
};
