#pragma once

#include "alerts/HTAlertView.h"
#include "toolkit/_PWActionSlider.h"

#include <memory>

class FNTimer;
class HTAppStatusBarSettingsAssertion;
class HTLockScreenView;
class HTPowerDownView;
class HTShapeView;
class PWButton;
class PWLabel;

// Where the power-down view puts its slider and cancel button, in points.
struct HTPowerDownViewMetrics {
    float sliderOriginX = 0;
    float sliderOriginY = 0;
    float cancelButtonSize = 0;
    float cancelButtonBottomMargin = 0;
    float cancelLabelFontSize = 0;
    float cancelLabelBaselineBottomMargin = 0;
};
// Fills the metrics for this device in the interface orientation; a missing record is a
// programming error.
void HTGetPowerDownViewMetrics(HTPowerDownViewMetrics* metrics, int orientation);

// Told by the power-down view what the user asked for and when it has gone.
class HTPowerDownViewDelegate {
public:
    virtual ~HTPowerDownViewDelegate() = default;
    virtual void powerDownViewRequestCancel(const std::shared_ptr<HTPowerDownView>& view) = 0;
    virtual void powerDownViewRequestPowerDown(const std::shared_ptr<HTPowerDownView>& view) = 0;
    virtual void powerDownViewAnimateOutCompleted(const std::shared_ptr<HTPowerDownView>& view) = 0;
};

// What the power-down controller asks of its view.
class HTPowerDownViewInterface {
public:
    virtual ~HTPowerDownViewInterface() = default;
    virtual void animateIn() = 0;
    virtual void animateOut() = 0;
    virtual void setDelegate(std::weak_ptr<HTPowerDownViewDelegate> delegate) = 0;
};

// The slide-to-power-off screen: a backdrop, a slider whose slide darkens the screen and dims
// the backlight, and a cancel button; 30 s without a slide cancels it.
class HTPowerDownView : public HTAlertView, public HTPowerDownViewInterface, public _PWActionSliderDelegate {
public:
    static constexpr double kAutoDismissInterval = 30;

    explicit HTPowerDownView(const FNRect& frame);
    ~HTPowerDownView() override;
    static std::shared_ptr<HTPowerDownView> withFrame(const FNRect& frame);

    bool canAlterScreenBrightness() const { return canAlterScreenBrightness_; }
    void setCanAlterScreenBrightness(bool can) { canAlterScreenBrightness_ = can; }
    const std::shared_ptr<_PWActionSlider>& actionSlider() const { return actionSlider_; }
    const std::shared_ptr<PWButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<PWLabel>& cancelLabel() const { return cancelLabel_; }
    const std::shared_ptr<HTShapeView>& darkeningUnderlayView() const { return darkeningUnderlayView_; }
    const std::shared_ptr<PWView>& darkeningOverlayView() const { return darkeningOverlayView_; }
    bool isAutoDismissTimerRunning() const { return bool(autoDismissTimer_); }

    // HTPowerDownViewInterface
    void animateIn() override;
    void animateOut() override;
    void setDelegate(std::weak_ptr<HTPowerDownViewDelegate> delegate) override { delegate_ = std::move(delegate); }

    // HTAlertView
    void layoutForInterfaceOrientation(int orientation) override;
    void dismiss() override;

    // _PWActionSliderDelegate
    void actionSliderDidBeginSlide(const std::shared_ptr<_PWActionSlider>& slider) override;
    void actionSliderDidUpdateSlideWithValue(const std::shared_ptr<_PWActionSlider>& slider, double value) override;
    void actionSliderDidCompleteSlide(const std::shared_ptr<_PWActionSlider>& slider) override;
    void actionSliderDidCancelSlide(const std::shared_ptr<_PWActionSlider>& slider) override;

private:
    void build();
    std::shared_ptr<HTLockScreenView> _lockScreenView() const;
    void _cancelAutoDismissTimer();
    void _resetAutoDismissTimer();
    void _saveScreenBrightnessInformation();
    void _resetScreenBrightness();
    void _updateSliderExclusionPath();
    void _notifyDelegatePowerDown();
    void _notifyDelegateCancelled();
    void _animatePowerDown();
    void _showLockScreenForegroundIfHidden();
    std::shared_ptr<HTPowerDownView> self() { return std::static_pointer_cast<HTPowerDownView>(shared_from_this()); }

    std::shared_ptr<FNTimer> autoDismissTimer_;
    std::shared_ptr<PWView> backdropView_;
    std::shared_ptr<HTShapeView> darkeningUnderlayView_;
    std::shared_ptr<PWView> darkeningOverlayView_;
    std::shared_ptr<_PWActionSlider> actionSlider_;
    std::shared_ptr<PWButton> cancelButton_;
    std::shared_ptr<PWLabel> cancelLabel_;
    bool hiddenLockScreenForeground_ = false;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    bool canAlterScreenBrightness_ = false;
    std::weak_ptr<HTPowerDownViewDelegate> delegate_;
};
