#pragma once

#include "compositing/GXImage.h"
#include "compositing/GXPath.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>

class PWBezierPath;
class PWColor;

// A view that shows a filled outline (the power-down slider's darkening with the knob cut out)
// as its layer's contents, drawn when first shown after a change.
class HTShapeView : public PWView {
public:
    HTShapeView() : HTShapeView(FNRect{}) {}
    explicit HTShapeView(const FNRect& frame);

    void setPath(const std::shared_ptr<PWBezierPath>& path);
    void setFillColor(const std::shared_ptr<PWColor>& color);
    // 1: the even-odd rule; any other value: non-zero.
    void setFillRule(int rule);
    const GXPath& path() const { return path_; }
    bool usesEvenOddFillRule() const { return evenOdd_; }

    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    void setNeedsDisplay();

    GXPath path_;
    std::optional<GXColor> fillColor_{GXColor{0, 0, 0, 1}};
    bool evenOdd_ = false;
};
