#pragma once

#include "toolkit/PWView.h"

// The inner view of an orientation transform wrapper: it carries the rotation, and its subviews
// are laid out for the content orientation.
class _HTOrientationTransformedContentView : public PWView {
public:
    using PWView::PWView;

    int contentOrientation() const { return contentOrientation_; }
    void setContentOrientation(int orientation) { contentOrientation_ = orientation; }

    std::string description() const override;

private:
    int contentOrientation_ = 1;
};
