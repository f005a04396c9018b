#pragma once

#include "compositing/GXPath.h"
#include "foundation/FNObject.h"

#include <memory>

// An outline of lines and arcs for views to fill or hand to a shape layer, with its fill rule.
// Main thread only.
class PWBezierPath : public FNObject {
public:
    static std::shared_ptr<PWBezierPath> bezierPath() { return std::make_shared<PWBezierPath>(); }
    static std::shared_ptr<PWBezierPath> bezierPathWithRect(const FNRect& rect);
    static std::shared_ptr<PWBezierPath> bezierPathWithOvalInRect(const FNRect& rect);

    void moveToPoint(FNPoint point) { path_.moveTo(point); }
    void addLineToPoint(FNPoint point) { path_.lineTo(point); }
    void addArcWithCenterRadiusStartAngleEndAngleClockwise(FNPoint center, double radius, double startAngle,
                                                            double endAngle, bool clockwise)
    {
        path_.addArc(center, radius, startAngle, endAngle, clockwise);
    }
    void closePath() { path_.close(); }
    void appendPath(const std::shared_ptr<PWBezierPath>& other)
    {
        if (other)
            path_.append(other->path_);
    }
    void applyTranslation(double dx, double dy) { path_.translate(dx, dy); }
    bool usesEvenOddFillRule() const { return usesEvenOddFillRule_; }
    void setUsesEvenOddFillRule(bool evenOdd) { usesEvenOddFillRule_ = evenOdd; }
    bool isEmpty() const { return path_.isEmpty(); }
    FNRect bounds() const { return path_.bounds(); }
    // The graphics path the compositor fills.
    const GXPath& gxPath() const { return path_; }

private:
    GXPath path_;
    bool usesEvenOddFillRule_ = false;
};
