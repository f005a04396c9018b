#pragma once

// What the grid metrics of icon lists depend on: the device class (0 and 1 phones, 2 tablets,
// anything else neither), the main screen's portrait height and scale, the home-screen rotation
// style, and whether the home screen's status bar is double height. The screen is read on every
// call; what comes of the device's answers is kept until one of them changes, so metrics follow
// the device.
struct HTIconListDeviceFacts {
    int deviceClass = -1;
    double referenceHeight = 0;
    double screenScale = 1;
    int rotationStyle = 0;
    bool doubleHeightStatusBar = false;

    bool isPhoneClass() const { return deviceClass == 0 || deviceClass == 1; }
    bool isTabletClass() const { return deviceClass == 2; }

    static HTIconListDeviceFacts current();
};

// Portrait is orientations 1 and 2; every other value counts as landscape.
inline bool HTIconListOrientationIsPortrait(long orientation)
{
    return orientation == 1 || orientation == 2;
}

// The value rounded down to the screen's pixel grid.
double HTIconListFloorToPixels(double value, double scale);
