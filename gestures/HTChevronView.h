#pragma once

#include "hearthfoundation/_HTFVibrantSettings.h"
#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWColor;

// The grabber mark of the pull-down and pull-up surfaces: two short rounded bars that lie flat
// as one line or tilt into a chevron pointing up or down, moving between the states with
// animation. Through vibrant settings it shows their tint in the bars' shape. Main thread.
class HTChevronView : public PWView, public _HTFVibrantView {
public:
    enum State : int { Up = -1, None = 0, Down = 1 };
    static constexpr double kDefaultAnimationDuration = 0.25;

    // Use the factories: the bars are made once the view is shared.
    explicit HTChevronView(const FNRect& frame);
    static std::shared_ptr<HTChevronView> withFrame(const FNRect& frame);
    static std::shared_ptr<HTChevronView> withColor(const std::shared_ptr<PWColor>& color);

    int state() const { return state_; }
    void setState(int state) { setStateAnimated(state, false); }
    void setStateAnimated(int state, bool animated);
    const std::shared_ptr<PWColor>& color() const { return color_; }
    void setColor(const std::shared_ptr<PWColor>& color);
    float alphaComponent() const { return alphaComponent_; }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double duration) { animationDuration_ = duration > 0 ? duration : kDefaultAnimationDuration; }
    void setBackgroundView(const std::shared_ptr<PWView>& view) override;
    bool isUnified() const { return unified_; }

    const std::shared_ptr<PWView>& alphaContainerView() const { return alphaContainerView_; }
    const std::shared_ptr<PWView>& leftGrabberView() const { return leftGrabberView_; }
    const std::shared_ptr<PWView>& rightGrabberView() const { return rightGrabberView_; }
    const std::shared_ptr<PWView>& tintView() const { return tintView_; }

    static FNRect _frameForGrabberViewForStateUnified(bool left, int state, bool unified);
    static FNAffineTransform _transformForGrabberViewForState(bool left, int state);

    // _HTFVibrantView
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings() const override { return vibrantSettings_; }
    void setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings) override;

    // PWView
    FNSize sizeThatFits(FNSize) const override { return {36, 14}; }
    void layoutSubviews() override;
    std::string description() const override;

private:
    void makeViews();
    bool _setState(int state);
    bool _setUnified(bool unified);
    void applyAlphas();
    void _layoutGrabberViewForState(bool left, int state);

    int state_ = None;
    std::shared_ptr<PWColor> color_;
    float alphaComponent_ = 1;
    double animationDuration_ = kDefaultAnimationDuration;
    bool unified_ = false;
    std::shared_ptr<PWView> alphaContainerView_;
    std::shared_ptr<PWView> leftGrabberView_;
    std::shared_ptr<PWView> rightGrabberView_;
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings_;
    std::shared_ptr<PWView> tintView_;
    std::shared_ptr<PWView> backgroundView_;
};
