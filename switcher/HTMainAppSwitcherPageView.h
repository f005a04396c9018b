#pragma once

#include "switcher/HTAppSwitcherPageView.h"

#include <string>

// A card of the classic switcher: its size for an interface orientation, and where and how large
// the content is drawn inside it, a border wide on either side.
class HTMainAppSwitcherPageView : public HTAppSwitcherPageView {
public:
    using HTAppSwitcherPageView::HTAppSwitcherPageView;

    static FNSize sizeForOrientation(int orientation);
    static double _horizontalEdgeBorderForOrientation(int orientation);

    int orientation() const { return orientation_; }
    void setOrientation(int orientation);

    FNSize sizeThatFits(FNSize) const override { return sizeForOrientation(orientation_); }
    std::string description() const override;

protected:
    FNRect _viewFrame() const override;
    FNAffineTransform _scaleTransform() const override;
    FNPoint _centerForSubviewLayout() const override;

private:
    int orientation_ = 1;
};
