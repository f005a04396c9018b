#pragma once

#include "toolkit/PWView.h"

// The base view of a control-centre section: its content keeps the edge padding from the sides.
class HTControlCenterSectionView : public PWView {
public:
    using PWView::PWView;
    double edgePadding() const { return edgePadding_; }
    void setEdgePadding(double padding);
    // Rows of buttons space their buttons by it; unset until a layout gives one.
    double interButtonPadding() const { return interButtonPadding_; }
    void setInterButtonPadding(double padding);

    // PWView: a section hiding or showing in an animation fades.
    bool _animatesHidden() const override { return true; }

private:
    double edgePadding_ = 0;
    double interButtonPadding_ = 0;
};
