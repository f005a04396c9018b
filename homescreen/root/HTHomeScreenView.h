#pragma once

#include "toolkit/PWView.h"

// The home-screen window's root view: while in a window it is always exactly the window's size.
class HTHomeScreenView : public PWView {
public:
    using PWView::PWView;

    void setFrame(const FNRect& frame) override;
    void didMoveToWindow() override;
};
