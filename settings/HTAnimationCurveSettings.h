#pragma once

#include "foundation/FNGeometry.h"
#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TNSModule;
class TNSRow;

// The timing curves an animation of the tree can take.
inline constexpr std::uint64_t kHTAnimationCurveEaseInOut = 0;
inline constexpr std::uint64_t kHTAnimationCurveEaseIn = 0x10000;
inline constexpr std::uint64_t kHTAnimationCurveEaseOut = 0x20000;
inline constexpr std::uint64_t kHTAnimationCurveLinear = 0x30000;
inline constexpr std::uint64_t kHTAnimationCurveCustom = 0x60000; // the two control points

// A timing curve of the tunable-parameter tree: one of the named curves or a cubic curve through
// two control points.
class HTAnimationCurveSettings : public _PWSettings {
public:
    HTAnimationCurveSettings();

    void setDefaultValues() override;

    std::uint64_t curve() const { return unsignedIntegerForKey("curve"); }
    void setCurve(std::uint64_t curve) { setUnsignedIntegerForKey(curve, "curve"); }
    FNPoint controlPoint1() const { return pointForKey("controlPoint1"); }
    void setControlPoint1(FNPoint point) { setPointForKey(point, "controlPoint1"); }
    FNPoint controlPoint2() const { return pointForKey("controlPoint2"); }
    void setControlPoint2(FNPoint point) { setPointForKey(point, "controlPoint2"); }

    // Drops what was built from the values; the screen's rows call it when they are edited.
    virtual void _invalidate() {}

    static std::shared_ptr<TNSModule> settingsControllerModule();
    // The curve's three rows, their key paths after the prefix ("prefix.curve"); none for the
    // object's own keys.
    static std::vector<std::shared_ptr<TNSRow>> _rowsRelativeToKeyPath(const std::string& prefix);
};
