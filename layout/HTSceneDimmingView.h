#pragma once

#include "toolkit/PWView.h"

// The dimming over a layout element: clear at level 0, a dark blue-grey at half (level 1) or
// three quarters (level 2) opacity, and magenta for any other level so a wrong one shows at once.
class HTSceneDimmingView : public PWView {
public:
    using PWView::PWView;

    int dimmingLevel() const { return dimmingLevel_; }
    void setDimmingLevel(int level);

private:
    int dimmingLevel_ = 0;
};
