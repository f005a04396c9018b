#pragma once

#include "compositing/GXImage.h"
#include "toolkit/PWView.h"

#include <string>

// A view for a shape drawn from a distance field: how it is rendered, whether the outside shows
// instead, its colour, how far its edge moves, how sharp the edge is and an outline's width.
// This device's compositor keeps the inputs but draws no distance fields.
class HTDistanceFieldView : public PWView {
public:
    using PWView::PWView;

    const std::string& renderMode() const { return renderMode_; }
    void setRenderMode(const std::string& mode) { renderMode_ = mode; }
    bool invertsShape() const { return invertsShape_; }
    void setInvertsShape(bool inverts) { invertsShape_ = inverts; }
    const GXColor& foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const GXColor& color) { foregroundColor_ = color; }
    double offset() const { return offset_; }
    void setOffset(double offset) { offset_ = offset; }
    double sharpness() const { return sharpness_; }
    void setSharpness(double sharpness) { sharpness_ = sharpness; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }

private:
    std::string renderMode_;
    bool invertsShape_ = false;
    GXColor foregroundColor_{0, 0, 0, 1};
    double offset_ = 0;
    double sharpness_ = 0;
    double lineWidth_ = 0;
};
