#pragma once

#include "bulletins/HTVibrantBannerView.h"
#include "toolkit/PWView.h"

#include <memory>

class PWColor;

class HTBannerViewCallbackManager;
class HTUIBannerContext;
class PWImage;
class PWImageView;
class _PWBackdropView;

// The chrome of one banner, the view the user sees and drags: a translucent backdrop, the content
// view its source makes for the banner context, a grabber at the bottom edge, a separator and a
// pull-down area. It knows its minimum and maximum heights, reports how far it is pulled down,
// fades its furniture with that fraction, slides new content in when the context changes, and
// passes the appear and dismiss notes on to the sources. Main thread only.
class HTBannerContextView : public PWView, public HTVibrantBannerView {
public:
    static constexpr double kReplaceDuration = 0.375;
    static constexpr double kGrabberWidth = 37;
    static constexpr double kGrabberHeight = 5;
    static constexpr double kGrabberBottomInset = 4;
    static constexpr double kContentBottomInset = 12;

    // Views take subviews once made whole, so the chrome comes from here.
    static std::shared_ptr<HTBannerContextView> withFrameBackdropStyle(const FNRect& frame, long backdropStyle);
    static std::shared_ptr<HTBannerContextView> withFrame(const FNRect& frame);
    explicit HTBannerContextView(const FNRect& frame);
    ~HTBannerContextView() override;

    const std::shared_ptr<HTUIBannerContext>& bannerContext() const { return context_; }
    // The banner view its context's source made.
    const std::shared_ptr<PWView>& bannerView() const { return contentView_; }
    void setBannerContextWithReplaceReason(const std::shared_ptr<HTUIBannerContext>& context, int reason);
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // The grabber's colours are the chrome's own; other elements' go to a content view that
    // colours its elements, and are none otherwise.
    static std::shared_ptr<PWColor> _defaultGrabberColor();
    std::shared_ptr<PWColor> defaultColorForElement(int element) const override;
    std::shared_ptr<PWColor> colorForElement(int element) const override;
    void setColorForElement(const std::shared_ptr<PWColor>& color, int element) override;

    double minimumHeight();
    double maximumHeight() const;
    void setMaximumHeight(double height) { maximumHeight_ = height; }
    bool _canPullDown();
    bool isPulledDown();
    double percentPulledDown();
    double pullDownViewHeight() const { return pullDownViewHeight_; }
    void setPullDownViewHeight(double height);
    void setPullDownBottomOverhangHeight(double height) { pullDownBottomOverhangHeight_ = height; }
    bool hidesGrabberOnPullDown() const { return hidesGrabberOnPullDown_; }

    void setBackgroundImage(const std::shared_ptr<PWImage>& image);
    std::shared_ptr<PWImage> backgroundImage() const;
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    const std::shared_ptr<PWView>& pullDownView() const { return pullDownView_; }
    void setPullDownView(const std::shared_ptr<PWView>& view);
    static constexpr double kPullDownCrossFadeDuration = 0.25;
    // Animated, the new view fades in over the old one, which goes when the fade ends.
    void replacePullDownViewWithViewAnimated(const std::shared_ptr<PWView>& view, bool animated);
    const std::shared_ptr<PWView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<PWView>& view);
    // Content another process draws inside the banner; the content view shows it when it can.
    const std::shared_ptr<PWView>& secondaryContentView() const { return secondaryContentView_; }
    void setSecondaryContentView(const std::shared_ptr<PWView>& view);
    void setGrabberVisible(bool visible);
    void setSeparatorVisible(bool visible);

    void noteWillAppear();
    void noteDidAppear();
    void noteWillDismissWithReason(int reason);
    void noteDidDismissWithReason(int reason);
    bool isDismissing() const { return dismissing_; }

    // The rectangle the content takes: the rectangle itself on a phone, a centred column on a tablet.
    static FNRect _centeredBoundsForRect(const FNRect& rect);

    const std::shared_ptr<PWView>& grabberView() const { return grabberView_; }
    const std::shared_ptr<PWView>& separatorView() const { return separatorView_; }
    const std::shared_ptr<PWView>& contentContainerView() const { return contentContainerView_; }
    const std::shared_ptr<PWView>& pullDownContainerView() const { return pullDownContainerView_; }

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    void _addViews(long backdropStyle);
    // The bar that blends into the backdrop with full treatment, else the bundle's drawn image.
    static std::shared_ptr<PWView> _newGrabberView(bool fullTreatment);
    void _layoutContentContainerView();
    double _pullDownContentAlpha();
    double _grabberAlpha();

    std::shared_ptr<HTUIBannerContext> context_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<HTBannerViewCallbackManager> callbacks_;
    std::shared_ptr<HTBannerViewCallbackManager> wrapperCallbacks_;
    std::shared_ptr<_PWBackdropView> backdropView_;
    std::shared_ptr<PWImageView> backgroundImageView_;
    std::shared_ptr<PWView> contentContainerView_;
    std::shared_ptr<PWView> accessoryView_;
    std::shared_ptr<PWView> secondaryContentView_;
    std::shared_ptr<PWView> pullDownContainerView_;
    std::shared_ptr<PWView> pullDownView_;
    std::shared_ptr<PWView> separatorView_;
    std::shared_ptr<PWView> grabberView_;
    std::shared_ptr<PWView> highlightView_;
    bool hidesGrabberOnPullDown_ = false;
    double minimumHeight_ = 0;
    double maximumHeight_ = 0;
    double pullDownViewHeight_ = 0;
    double pullDownBottomOverhangHeight_ = 0;
    bool highlighted_ = false;
    bool dismissing_ = false;
};
