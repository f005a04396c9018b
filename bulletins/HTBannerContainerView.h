#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTBannerContextView;

// The root view of one banner: it covers the bulletin window, holds the banner's chrome above a
// dimming view that fills the space below the banner, and takes touches only on the banner
// unless it is modal, so touches elsewhere reach what lies below the window. Main thread only.
class HTBannerContainerView : public PWView {
public:
    explicit HTBannerContainerView(const FNRect& frame);

    std::shared_ptr<HTBannerContextView> bannerView() const { return bannerView_.lock(); }
    // Put just above the background view; a different one takes the old one's place.
    void setBannerView(const std::shared_ptr<HTBannerContextView>& view);
    std::shared_ptr<PWView> backgroundView() const { return backgroundView_.lock(); }
    // Put at the bottom; a different one takes the old one's place.
    void setBackgroundView(const std::shared_ptr<PWView>& view);
    // Content another process draws below the banner, held in a screen-sized container in the
    // background view (made on the first view given), centred in the space under the banner.
    std::shared_ptr<PWView> inlayView() const { return inlayView_.lock(); }
    void setInlayView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& inlayContainerView() const { return inlayContainerView_; }
    // The space under the banner down to the maximum height, in this view's coordinates.
    FNRect _inlineContainerFrame() const;
    // The height the banner may take: the screen's less the keyboard's.
    double maximumHeight() const { return maximumHeight_; }
    void setMaximumHeight(double height);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isModal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }

    // The floor of the banner's bottom edge, its slide included.
    double _bannerBottomY() const;

    // PWView
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
    void layoutSubviews() override;

private:
    void _layoutInlayContainerView();

    double maximumHeight_ = 0;
    bool highlighted_ = false;
    bool modal_ = false;
    std::weak_ptr<HTBannerContextView> bannerView_;
    std::weak_ptr<PWView> backgroundView_;
    std::weak_ptr<PWView> inlayView_;
    std::shared_ptr<PWView> inlayContainerView_;
};
