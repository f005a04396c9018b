#pragma once

#include "toolkit/PWImageView.h"
#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWImage;

// An image view whose corner radius changes animate with the card.
class HTCornerAnimatingImageView : public PWImageView {
public:
    using PWImageView::PWImageView;
    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "cornerRadius"; }
};

// A snapshot image scaled into the view: aspect fit, or stretched to fill for a classic
// application; the corner radius is counter-scaled so it looks the same after scaling.
class HTSwitcherSnapshotImageView : public PWView {
public:
    HTSwitcherSnapshotImageView() = default;
    static std::shared_ptr<HTSwitcherSnapshotImageView> withImage(std::shared_ptr<PWImage> image);

    std::shared_ptr<PWImage> image() const;
    const std::shared_ptr<HTCornerAnimatingImageView>& imageView() const { return imageView_; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool usesNonuniformScaling() const { return usesNonuniformScaling_; }
    void setUsesNonuniformScaling(bool flag);
    FNAffineTransform scalingTransform() const;

    // PWView
    void layoutSubviews() override;

private:
    double _uniformFactor() const;
    void _updateImageCornerRadius();

    std::shared_ptr<HTCornerAnimatingImageView> imageView_;
    std::shared_ptr<PWView> scalingView_;
    double cornerRadius_ = 0;
    bool usesNonuniformScaling_ = false;
};
