#pragma once

#include "toolkit/PWView.h"

#include <memory>

// The small bar beside the divider that pins or resizes a side application: 4 by 44 points, a
// light rounded bar, shown (alpha 1) or hidden (alpha 0).
class HTLayoutElementPinResizeGrabberView : public PWView {
public:
    HTLayoutElementPinResizeGrabberView();

    bool isVisible() const { return alpha() == 1.0; }
    void setVisible(bool visible) { setAlpha(visible ? 1.0 : 0.0); }
    const std::shared_ptr<PWView>& solidView();

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWView> solidView_;
};
