#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWImageView;

// The soft dark outline stretched over a card grown by the shadow outset; a clipping frame with
// rounded corners keeps it from showing through the card itself.
class HTAppSwitcherSoftOutlineShadowView : public PWView {
public:
    explicit HTAppSwitcherSoftOutlineShadowView(const FNRect& frame = {});
    static std::shared_ptr<HTAppSwitcherSoftOutlineShadowView> shadowView(const FNRect& frame = {});

    bool shouldClip() const;
    void setShouldClip(bool clip);
    FNRect clippingFrame() const;
    void setClippingFrame(const FNRect& frame);
    double clippingCornerRadius() const;
    void setClippingCornerRadius(double radius);

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWView> clippingView_;
    std::shared_ptr<PWImageView> imageView_;
};
