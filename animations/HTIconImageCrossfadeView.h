#pragma once

#include "hearthuiservices/HTInteractionPassThroughView.h"

#include <memory>

class HTIconImageView;
class _HTAnimatableCorneredView;

// Stands in an icon view in place of its image during a crossfade zoom: the icon image and, over
// it, the application's picture shrunk to the image's visible size, morphing to the picture's
// own aspect and fading in as the zoom advances.
class HTIconImageCrossfadeView : public HTInteractionPassThroughView {
public:
    HTIconImageCrossfadeView(std::shared_ptr<HTIconImageView> imageView, std::shared_ptr<PWView> crossfadeView);

    // Shrinks the picture onto the image and works out the container's scale at morph 1.
    void prepareGeometry();
    void layoutSubviews() override;

    bool masksCorners() const { return masksCorners_; }
    // Refused (stays off) when the image view's class draws no rounded corners.
    void setMasksCorners(bool flag);
    bool performsTrueCrossfade() const { return performsTrueCrossfade_; }
    void setPerformsTrueCrossfade(bool flag) { performsTrueCrossfade_ = flag; }
    FNPoint stretchAnchorPoint() const { return stretchAnchorPoint_; }
    void setStretchAnchorPoint(FNPoint point);

    void setFadeFraction(double fraction);
    // The total scale of the zoom around the icon does not enter the morph.
    void setMorphFractionTotalScale(double fraction, double totalScale);
    void cleanup();

    const std::shared_ptr<_HTAnimatableCorneredView>& containerView() const { return containerView_; }
    const std::shared_ptr<HTIconImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<PWView>& crossfadeView() const { return crossfadeView_; }
    double containerScaleX() const { return containerScaleX_; }
    double containerScaleY() const { return containerScaleY_; }

private:
    void _updateCornerMask();

    std::shared_ptr<_HTAnimatableCorneredView> containerView_;
    std::shared_ptr<HTIconImageView> imageView_;
    std::shared_ptr<PWView> crossfadeView_;
    float containerScaleX_ = 1;
    float containerScaleY_ = 1;
    bool masksCorners_ = false;
    bool performsTrueCrossfade_ = false;
    FNPoint stretchAnchorPoint_{0.5, 0.5};
};
