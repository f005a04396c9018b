#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// One display of the device as "/device.plist" describes it under "Screens": an entry
// {"Identifier", "Width", "Height" (points, portrait), "Scale", optional "NativeScale" and "Car"}.
// The first usable entry that is not a car screen is the main screen. Unusable entries are logged
// and left out; when no main screen remains a 320 x 568 point main screen at scale 2 stands in,
// so the shell always has a screen to run on. Screens do not rotate here: bounds are portrait.
class PWScreen : public FNObject {
public:
    PWScreen(std::string identifier, FNSize size, double scale, double nativeScale, bool carScreen);

    static std::shared_ptr<PWScreen> mainScreen();
    // The main screen first, then the others in the device's order.
    static std::vector<std::shared_ptr<PWScreen>> screens();
    // The connected car screen, or nullptr.
    static std::shared_ptr<PWScreen> _carScreen();
    // Builds the list again from the device description at the next call.
    static void _reloadScreensForTesting();

    const std::string& identifier() const { return identifier_; }
    double scale() const { return scale_; }
    double nativeScale() const { return nativeScale_; }
    FNRect bounds() const { return _referenceBounds(); }
    // The screen's portrait bounds in points, at the origin.
    FNRect _referenceBounds() const { return {{0, 0}, size_}; }
    // Car screens keep their orientation.
    bool _isRotatable() const { return !carScreen_; }
    bool hts_isCarScreen() const { return carScreen_; }

    std::string description() const override;

private:
    const std::string identifier_;
    const FNSize size_;
    const double scale_;
    const double nativeScale_;
    const bool carScreen_;
};
