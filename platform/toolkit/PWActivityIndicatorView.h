#pragma once

#include "toolkit/PWView.h"

// A spinner that says work is going on. It shows only while animating; the style picks its size
// and colour (0 large white, 1 white, 2 grey).
class PWActivityIndicatorView : public PWView {
public:
    explicit PWActivityIndicatorView(int style);

    int activityIndicatorViewStyle() const { return style_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

private:
    void redraw();

    int style_;
    bool animating_ = false;
};
