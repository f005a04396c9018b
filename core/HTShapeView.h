#pragma once

#include "compositing/GXPath.h"
#include "toolkit/PWView.h"

#include <memory>

class PWBezierPath;
class PWColor;

// A view that shows a filled outline (the power-down slider's darkening with the knob cut out):
// its layer is a shape layer, whose outline animates as the view's other properties do.
class HTShapeView : public PWView {
public:
    HTShapeView() : HTShapeView(FNRect{}) {}
    explicit HTShapeView(const FNRect& frame);

    void setPath(const std::shared_ptr<PWBezierPath>& path);
    void setFillColor(const std::shared_ptr<PWColor>& color);
    // 1: the even-odd rule; any other value: non-zero.
    void setFillRule(int rule);
    GXPath path() const;
    bool usesEvenOddFillRule() const;
};
