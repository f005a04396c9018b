#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <string>

// A motion effect that moves a view's property between two relative values as the device tilts
// along one axis (the parallax of badges and wallpapers); at rest the property keeps its value.
class PWInterpolatingMotionEffect : public FNObject {
public:
    enum class Type { TiltAlongHorizontalAxis = 0, TiltAlongVerticalAxis = 1 };

    PWInterpolatingMotionEffect(std::string keyPath, Type type) : keyPath_(std::move(keyPath)), type_(type) {}

    const std::string& keyPath() const { return keyPath_; }
    Type type() const { return type_; }
    const FNAffineTransform& minimumRelativeValue() const { return minimum_; }
    void setMinimumRelativeValue(const FNAffineTransform& value) { minimum_ = value; }
    const FNAffineTransform& maximumRelativeValue() const { return maximum_; }
    void setMaximumRelativeValue(const FNAffineTransform& value) { maximum_ = value; }

    // The relative value at a tilt from -1 to 1 (0 at rest): linear between the two.
    FNAffineTransform relativeValueForTilt(double tilt) const;

private:
    const std::string keyPath_;
    const Type type_;
    FNAffineTransform minimum_;
    FNAffineTransform maximum_;
};
