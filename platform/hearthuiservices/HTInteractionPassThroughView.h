#pragma once

#include "toolkit/PWView.h"

// A view that takes no touches itself: a touch on it goes to its subviews, or through it to what
// lies below.
class HTInteractionPassThroughView : public PWView {
public:
    using PWView::PWView;

    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
};
