#pragma once

#include "alerts/HTDismissOnlyAlertItem.h"

#include <string>

// The one-time notice that the device can record carrier-debugging details. Once the user has
// dismissed it, carrier debugging is on and the current system build is remembered, so the notice
// comes back only with another build.
class HTCarrierDebuggingAlert : public HTDismissOnlyAlertItem {
public:
    using HTDismissOnlyAlertItem::HTDismissOnlyAlertItem;

    // The stored build equals the system's current one.
    static bool haveShownAlert();
    // Remembers the current system build as settled.
    static void noteShownForCurrentBuild();

    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;
};
