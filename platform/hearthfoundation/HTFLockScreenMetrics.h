#pragma once

// The lock screen's sizes that the shell and its clients share.
class HTFLockScreenMetrics {
public:
    // The point size of the slide-to-unlock text: larger on a tablet.
    static double slideToUnlockFontSize();
};
