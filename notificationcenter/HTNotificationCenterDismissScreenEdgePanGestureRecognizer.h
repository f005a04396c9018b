#pragma once

#include "toolkit/PWScreenEdgePanGestureRecognizer.h"

// The pan from the bottom edge of the shown notification-centre sheet that pulls it back up. It
// measures fingers in the sheet's own window, never by the panel's edge markings.
class HTNotificationCenterDismissScreenEdgePanGestureRecognizer : public PWScreenEdgePanGestureRecognizer {
public:
    HTNotificationCenterDismissScreenEdgePanGestureRecognizer() : PWScreenEdgePanGestureRecognizer(kTypePan) {}

    // PWScreenEdgePanGestureRecognizer
    bool _shouldUsePomaceFlags() const override { return false; }
};
