#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Posted on the default centre (the device as object) when the device's orientation changes.
inline constexpr const char* PWDeviceOrientationDidChangeNotification = "PWDeviceOrientationDidChangeNotification";

// The device as the toolkit sees it: the orientation it was last told the device has (1 portrait,
// 2 upside down, 3 and 4 landscape, 5 face up, 6 face down; 0 unknown). Main thread only.
class PWDevice : public FNObject {
public:
    static std::shared_ptr<PWDevice> currentDevice();

    // The key of the text written for this kind of device: the key with "_PHONE" or "_TABLET".
    static std::string modelSpecificLocalizedStringKeyForKey(const std::string& key);

    // Whether the screen feels how firmly it is pressed (the device answer "DeviceSupportsForceTouch").
    bool supportsForceTouch() const;

    int orientation() const { return orientation_; }
    void setOrientationAnimated(int orientation, bool animated);

private:
    int orientation_ = 0;
};
