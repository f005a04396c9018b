#pragma once

#include "toolkit/PWView.h"

#include <memory>

class _PWBackdropView;

// The grabber's look over what lies behind it: the backdrop blurred, then brightened by a colour
// dodge and a plus-lighter white.
class _HTLayoutElementPinResizeGrabberVibrantView : public PWView {
public:
    explicit _HTLayoutElementPinResizeGrabberVibrantView(const FNRect& frame);

    const std::shared_ptr<_PWBackdropView>& blurView();
    const std::shared_ptr<PWView>& colorDodgeView() { return blurView(), colorDodgeView_; }
    const std::shared_ptr<PWView>& plusLView() { return blurView(), plusLView_; }

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<_PWBackdropView> blurView_;
    std::shared_ptr<PWView> colorDodgeView_;
    std::shared_ptr<PWView> plusLView_;
};

// The small bar beside the divider that pins or resizes a side application: 4 by 44 points, a
// light rounded bar, shown (alpha 1) or hidden (alpha 0). Over an overlaid side application or
// while the divider is dragged it draws vibrant instead of solid.
class HTLayoutElementPinResizeGrabberView : public PWView {
public:
    HTLayoutElementPinResizeGrabberView();

    bool isVisible() const { return alpha() == 1.0; }
    void setVisible(bool visible) { setAlpha(visible ? 1.0 : 0.0); }
    const std::shared_ptr<PWView>& solidView();
    // Made on first need.
    const std::shared_ptr<_HTLayoutElementPinResizeGrabberVibrantView>& vibrantView() const { return vibrantView_; }

    bool isVibrant() const { return vibrant_; }
    // Cross-fades over 0.3 s: the view coming in over the whole time, the one going out over its
    // second half, so the bar never thins out between them.
    void setVibrant(bool vibrant);

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWView> solidView_;
    std::shared_ptr<_HTLayoutElementPinResizeGrabberVibrantView> vibrantView_;
    bool vibrant_ = false;
};
