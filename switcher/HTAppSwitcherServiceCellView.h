/*
 * Declares a clipped view that fills the screen and keeps its corner radius in its layer and its
 * orientation in a field of its own.
 */
#pragma once

#include "switcher/HTAppSwitcherPageContentView.h"
#include "toolkit/PWView.h"

#include <string>

// The plain content a switcher service's remote view goes into.
class HTAppSwitcherServiceCellView : public PWView, public HTMainAppSwitcherPageContentView {
public:
    explicit HTAppSwitcherServiceCellView(const FNRect& frame = {});

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "cornerRadius"; }

    // HTMainAppSwitcherPageContentView
    void invalidate() override {}
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;
    void setOrientation(int orientation) override;
    int orientation() const override { return orientation_; }

    // The proposed size is ignored; the answer depends on the screen and the orientation.
    FNSize sizeThatFits(FNSize) const override;

private:
    // Upright until told otherwise; setting 1 first is therefore no change.
    int orientation_ = 1;
};
