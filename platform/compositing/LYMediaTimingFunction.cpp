/*
 * Evaluates a cubic timing curve whose x is time and whose y is progress. Since both depend on a
 * parameter t, an input time is first turned into t by solving x(t) = input, and y at that t is
 * the answer. The control points are fixed at construction, which lets instances be shared and
 * compared by value.
 */
#include "compositing/LYMediaTimingFunction.h"

#include "foundation/FNFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// One coordinate of the curve at the parameter t, and its derivative.
double bezier(double p1, double p2, double t)
{
    // The end points are 0 and 1, so the first Bernstein term vanishes and the last is plain t
    // cubed.
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double p1, double p2, double t)
{
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

LYMediaTimingFunction::LYMediaTimingFunction(double x1, double y1, double x2, double y2)
    // x outside 0...1 would make the curve go back in time.
    : controlPoints_{FNPoint{std::clamp(x1, 0.0, 1.0), y1}, FNPoint{std::clamp(x2, 0.0, 1.0), y2}}
{
}

std::shared_ptr<LYMediaTimingFunction> LYMediaTimingFunction::functionWithName(const std::string& name)
{
    // Immutable, so each named curve is made once and shared by every animation paced by it.
    static const auto linear = functionWithControlPoints(0, 0, 1, 1);
    static const auto easeIn = functionWithControlPoints(0.42, 0, 1, 1);
    static const auto easeOut = functionWithControlPoints(0, 0, 0.58, 1);
    static const auto easeInEaseOut = functionWithControlPoints(0.42, 0, 0.58, 1);
    static const auto standard = functionWithControlPoints(0.25, 0.1, 0.25, 1);
    if (name == kLYMediaTimingFunctionLinear)
        return linear;
    if (name == kLYMediaTimingFunctionEaseIn)
        return easeIn;
    if (name == kLYMediaTimingFunctionEaseOut)
        return easeOut;
    if (name == kLYMediaTimingFunctionEaseInEaseOut)
        return easeInEaseOut;
    if (name == kLYMediaTimingFunctionDefault)
        return standard;
    // Callers must be ready for null, since an unknown name doesn't fall back on the default
    // curve.
    return nullptr;
}

std::shared_ptr<LYMediaTimingFunction> LYMediaTimingFunction::functionWithControlPoints(double x1, double y1, double x2,
                                                                                        double y2)
{
    return std::make_shared<LYMediaTimingFunction>(x1, y1, x2, y2);
}

FNPoint LYMediaTimingFunction::getControlPointAtIndex(int index) const
{
    switch (index) {
    case 1:
    case 2:
        return controlPoints_[index - 1];
    case 3:
        return {1, 1};
    // An index outside 1...3 gives the start point, so no value reads past the array.
    default:
        return {0, 0};
    }
}

double LYMediaTimingFunction::_solveForInput(double input) const
{
    // Written as a negation so that NaN also gives 0.
    if (!(input > 0))
        return 0;
    if (input >= 1)
        return 1;
    const FNPoint p1 = controlPoints_[0];
    const FNPoint p2 = controlPoints_[1];
    // x(t) rises monotonically for control x within 0...1: Newton's method from t = x, falling
    // back on bisection where the slope is flat.
    double t = input;
    // For easeIn at 0.5, x(0.5) is 0.6575 and the slope 1.185, so t moves to about 0.367; it
    // settles near 0.374, where y is about 0.315.
    for (int step = 0; step < 8; ++step) {
        const double error = bezier(p1.x, p2.x, t) - input;
        if (std::fabs(error) < 1e-12)
            return bezier(p1.y, p2.y, t);
        const double slope = bezierSlope(p1.x, p2.x, t);
        if (std::fabs(slope) < 1e-9)
            break;
        t -= error / slope;
        // A step beyond the curve's ends is abandoned, and bisection starts afresh on the whole
        // range.
        if (t < 0 || t > 1)
            break;
    }
    double low = 0;
    double high = 1;
    t = input;
    // Sixty halvings shrink the interval to about 1e-18, so no tolerance test is needed. The half
    // kept is the one where x still crosses the input, which relies on x rising.
    for (int step = 0; step < 60; ++step) {
        t = (low + high) / 2;
        if (bezier(p1.x, p2.x, t) < input)
            low = t;
        else
            high = t;
    }
    return bezier(p1.y, p2.y, t);
}

bool LYMediaTimingFunction::isEqual(const FNObject* other) const
{
    auto function = dynamic_cast<const LYMediaTimingFunction*>(other);
    // The cast gives null for a null or foreign object, which then compares unequal. Stored points
    // are compared, so x1 of -1 equals x1 of 0.
    return function && function->controlPoints_ == controlPoints_;
}

std::size_t LYMediaTimingFunction::hash() const
{
    std::size_t value = 0;
    // Built from the same stored points as isEqual; a field added to one must be added to the
    // other.
    for (const FNPoint& point : controlPoints_)
        value = value * 31 + std::hash<double>()(point.x) * 7 + std::hash<double>()(point.y);
    return value;
}

std::string LYMediaTimingFunction::description() const
{
    return FNFormat("<%@: %@ %@>", className(), FNStringFromPoint(controlPoints_[0]), FNStringFromPoint(controlPoints_[1]));
}
