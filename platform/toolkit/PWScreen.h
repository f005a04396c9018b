#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// One display of the device: its size in points in its reference (portrait) orientation and its
// pixels per point, as the device's "Screens" list in device.plist describes it.
class PWScreen : public FNObject {
public:
    PWScreen(std::string identifier, FNRect referenceBounds, double scale);

    // The built-in screen (the entry "main"); nullptr on a device that lists none.
    static std::shared_ptr<PWScreen> mainScreen();
    // The car display's screen (the entry "car") while the device has one, else nullptr.
    static std::shared_ptr<PWScreen> _carScreen();

    const std::string& identifier() const { return identifier_; }
    double scale() const { return scale_; }
    // The bounds in the reference orientation, whatever way the interface is turned.
    FNRect _referenceBounds() const { return referenceBounds_; }

private:
    const std::string identifier_;
    const FNRect referenceBounds_;
    const double scale_;
};
