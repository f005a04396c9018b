#pragma once

#include "compositing/GXImage.h"
#include "toolkit/PWView.h"

#include <memory>
#include <vector>

// A view that shows a linear gradient over its bounds: colours at locations (0 to 1 along the
// line from the start to the end point, unit coordinates of the bounds; spread evenly when they
// do not pair up with the colours), drawn when first shown after a change.
class HTGradientView : public PWView {
public:
    HTGradientView() : HTGradientView(FNRect{}) {}
    explicit HTGradientView(const FNRect& frame);

    const std::vector<GXColor>& colors() const { return colors_; }
    void setColors(std::vector<GXColor> colors);
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    FNPoint startPoint() const { return startPoint_; }
    void setStartPoint(FNPoint point);
    FNPoint endPoint() const { return endPoint_; }
    void setEndPoint(FNPoint point);

    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    void setNeedsDisplay();

    std::vector<GXColor> colors_;
    std::vector<double> locations_;
    FNPoint startPoint_{0.5, 0};
    FNPoint endPoint_{0.5, 1};
};
