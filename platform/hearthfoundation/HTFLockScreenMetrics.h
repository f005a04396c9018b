#pragma once

#include "foundation/FNGeometry.h"

// The lock screen's sizes that the shell and its clients share: the live lock screen and its
// static preview lay out from the same values, so they look alike.
class HTFLockScreenMetrics {
public:
    // The point size of the slide-to-unlock text: larger on a tablet.
    static double slideToUnlockFontSize();
    // The date line under the time.
    static double dateLabelFontSize();
    static FNEdgeInsets slideToUnlockInsets();
    // Where the notification list sits inside its view.
    static FNEdgeInsets notificationListInsets();
    static FNEdgeInsets deviceInformationInsets();
    // The device-information lines at the foot: their point size, the distance between their
    // baselines, and from the supervision line's baseline to the information line's.
    static double deviceInformationLabelFontSize();
    static double deviceInformationLabelFontLeading();
    static double deviceInformationParagraphSpacing();
    static FNEdgeInsets logoutInsets();
    // Where the time's baseline sits, from the top of the lock page.
    static double dateViewBaselineY();
    // From the time's baseline down to the date line's.
    static double dateBaselineOffsetFromTime();
    // How much higher the slide-to-unlock text sits when no underlay is behind the content.
    static double slideToUnlockOverlayMargin();
    // The corner grabbers' distance from the bottom and side edges.
    static double slideUpGrabberInset();
};
