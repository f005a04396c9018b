#pragma once

#include "alerts/HTDismissOnlyAlertItem.h"

// A notice allowed while the setup assistant runs, always shown as a modal alert on the lock
// screen (after a language change, after setup finished launching).
class HTStewardLockScreenDismissOnlyAlertItem : public HTDismissOnlyAlertItem {
public:
    using HTDismissOnlyAlertItem::HTDismissOnlyAlertItem;

    bool allowInSetup() const override { return true; }
    bool forcesModalAlertAppearance() const override { return true; }
};
