#pragma once

#include "switcher/HTAppSwitcherPageView.h"

// The page of one deck card: a switcher page with a soft outline shadow whose content, a main
// switcher page content, is turned to the orientation the deck shows pages in.
class HTDeckSwitcherPageView : public HTAppSwitcherPageView {
public:
    // Use withFrame; the shadow view is added there.
    explicit HTDeckSwitcherPageView(const FNRect& frame = {}) : HTAppSwitcherPageView(frame) {}
    static std::shared_ptr<HTDeckSwitcherPageView> withFrame(const FNRect& frame);

    int orientation() const { return orientation_; }
    void setOrientation(int orientation);

private:
    int orientation_ = 1;
};
