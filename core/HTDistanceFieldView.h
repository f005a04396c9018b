#pragma once

#include "compositing/GXImage.h"
#include "toolkit/PWView.h"

#include <string>

// A view for a shape drawn from a distance field (its layer's contents): how it is rendered,
// whether the outside shows instead, its colour, how far its edge moves, how sharp the edge is
// and an outline's width. Its layer is a distance-field layer; colour, sharpness and offset
// animate.
class HTDistanceFieldView : public PWView {
public:
    HTDistanceFieldView() : HTDistanceFieldView(FNRect{}) {}
    explicit HTDistanceFieldView(const FNRect& frame);

    const std::string& renderMode() const;
    void setRenderMode(const std::string& mode);
    bool invertsShape() const;
    void setInvertsShape(bool inverts);
    const GXColor& foregroundColor() const;
    void setForegroundColor(const GXColor& color);
    double offset() const;
    void setOffset(double offset);
    double sharpness() const;
    void setSharpness(double sharpness);
    double lineWidth() const;
    void setLineWidth(double width);
};
