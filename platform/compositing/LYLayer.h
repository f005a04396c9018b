#pragma once

#include "foundation/FNObject.h"

// One node of a compositing tree: what the compositor draws for a view, and how it caches it.
class LYLayer : public FNObject {
public:
    // A rasterized layer is drawn once into a bitmap of its bounds times this scale and reused
    // until its content changes; 1 by default, so a rasterized layer on a 2x screen looks soft
    // unless told the screen's scale.
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double scale);
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool flag);

private:
    double rasterizationScale_ = 1.0;
    bool shouldRasterize_ = false;
};
