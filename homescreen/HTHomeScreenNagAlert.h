#pragma once

#include "alerts/HTDismissOnlyAlertItem.h"

#include <string>

// A one-time home-screen notice: never on the lock screen, and taken away by the lock.
class HTHomeScreenNagAlert : public HTDismissOnlyAlertItem {
public:
    using HTDismissOnlyAlertItem::HTDismissOnlyAlertItem;

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
};

// How to rearrange icons, shown until the user dismisses it once.
class HTReorderInfoAlert : public HTHomeScreenNagAlert {
public:
    HTReorderInfoAlert();

    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;
};
