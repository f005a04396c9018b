#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// One display of the device: its size in points in its reference (portrait) orientation and its
// pixels per point, as the device's "Screens" list in device.plist describes it: entries
// {"Identifier", "Width", "Height", "Scale" (1 when absent), optional "NativeScale"}. The entry
// "main" is the built-in screen and "car" the car display's. Unusable entries are logged and left
// out; without a usable "main" a 320 x 568 point main screen at scale 2 stands in, so the shell
// always has a screen to run on. Screens do not rotate here: bounds are the reference bounds.
class PWScreen : public FNObject {
public:
    // A native scale of 0 is the scale.
    PWScreen(std::string identifier, FNRect referenceBounds, double scale, double nativeScale = 0);

    static std::shared_ptr<PWScreen> mainScreen();
    // The main screen first, then the others in the device's order.
    static std::vector<std::shared_ptr<PWScreen>> screens();
    // The car display's screen while the device has one, else nullptr.
    static std::shared_ptr<PWScreen> _carScreen();
    // Builds the list again from the device description at the next call.
    static void _reloadScreensForTesting();

    const std::string& identifier() const { return identifier_; }
    double scale() const { return scale_; }
    double nativeScale() const { return nativeScale_; }
    FNRect bounds() const { return referenceBounds_; }
    // The bounds in the reference orientation, whatever way the interface is turned.
    FNRect _referenceBounds() const { return referenceBounds_; }
    // The car display keeps its orientation.
    bool _isRotatable() const;

    std::string description() const override;

private:
    const std::string identifier_;
    const FNRect referenceBounds_;
    const double scale_;
    const double nativeScale_;
};
