#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <array>
#include <memory>
#include <string>

inline constexpr const char* kLYMediaTimingFunctionLinear = "linear";
inline constexpr const char* kLYMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kLYMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kLYMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kLYMediaTimingFunctionDefault = "default";

// The pace of an animation: a cubic Bézier curve from (0, 0) to (1, 1) through two control
// points, mapping the fraction of the time elapsed to the fraction of the change made. An
// immutable value.
class LYMediaTimingFunction : public FNObject {
public:
    LYMediaTimingFunction(double x1, double y1, double x2, double y2);

    // One of the named curves; nullptr for an unknown name.
    static std::shared_ptr<LYMediaTimingFunction> functionWithName(const std::string& name);
    static std::shared_ptr<LYMediaTimingFunction> functionWithControlPoints(double x1, double y1, double x2, double y2);

    // Index 0 is (0, 0), 1 and 2 the control points, 3 is (1, 1).
    FNPoint getControlPointAtIndex(int index) const;
    // The fraction of the change at a fraction of the time (both clamped to 0...1 at the ends).
    double _solveForInput(double input) const;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const std::array<FNPoint, 2> controlPoints_;
};
