#include "device/HTPowerDownView.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTShapeView.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWBezierPath.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWBackdropView.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kLockScreenRequester = "PowerDown";
constexpr double kFadeDuration = 0.3;
constexpr double kControlsDelay = 0.15;
constexpr double kDefaultDuration = 0.25;
constexpr double kStatusBarDelay = 0.25;
constexpr float kLowestSlideBacklight = 0.05f;

std::string localized(const std::string& key)
{
    auto bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "Hearth") : key;
}

std::shared_ptr<PWImage> imageNamed(const std::string& name)
{
    return PWImage::imageNamedInBundle(name, FNBundle::mainBundle());
}

double mainScreenHeight()
{
    return PWScreen::mainScreen()->_referenceBounds().size.height;
}

bool isLargeCancelDevice()
{
    return HTDeviceIsTablet() || ((HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) && mainScreenHeight() > 480);
}

} // namespace

void HTGetPowerDownViewMetrics(HTPowerDownViewMetrics* metrics, int orientation)
{
    FN_PARAMETER_ASSERT(metrics);
    metrics->sliderOriginX = 0;
    metrics->cancelLabelFontSize = 13;
    const double height = mainScreenHeight();
    if (HTDeviceIsTablet() && height > 1024) {
        const bool landscape = orientation == 3 || orientation == 4;
        *metrics = {0, landscape ? 82.f : 90.f, 72, 54, 13, 34};
    } else if (HTDeviceIsTablet()) {
        *metrics = {0, 60, 72, 60, 13, 40};
    } else if ((HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) && height > 480) {
        *metrics = {0, 48, 72, 60, 13, 40};
    } else {
        *metrics = {0, 45, 62, 50, 13, 30};
    }
}

HTPowerDownView::HTPowerDownView(const FNRect& frame) : HTAlertView(frame) {}

std::shared_ptr<HTPowerDownView> HTPowerDownView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTPowerDownView>(frame);
    view->build();
    return view;
}

HTPowerDownView::~HTPowerDownView()
{
    _showLockScreenForegroundIfHidden();
    _cancelAutoDismissTimer();
    if (hideStatusBarAssertion_)
        hideStatusBarAssertion_->invalidate();
}

void HTPowerDownView::build()
{
    PWView::performWithoutAnimation([this] {
        setBackgroundColor(PWColor::clearColor());
        setOpaque(false);
        setAlpha(0);
        const bool lowQuality = HTGraphicsQuality() == 10;
        const FNRect box = bounds();

        if (lowQuality) {
            backdropView_ = std::make_shared<PWView>(box);
            backdropView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
            backdropView_->setAlpha(0.7);
        } else {
            auto backdrop = std::make_shared<_PWBackdropView>(box, _PWBackdropViewSettings::settingsForPrivateStyle(2030));
            backdrop->setInputBlurRadius(20);
            backdrop->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.35));
            backdropView_ = backdrop;
        }
        addSubview(backdropView_);

        HTPowerDownViewMetrics metrics;
        HTGetPowerDownViewMetrics(&metrics, 1);

        auto wallpaper = HTWallpaperController::sharedInstance();
        const int variant = wallpaper->variant();
        auto vibrancy = std::make_shared<_PWVibrantSettings>(wallpaper->contrastForVariant(variant),
                                                             wallpaper->averageColorForVariant(variant),
                                                             wallpaper->legibilitySettingsForVariant(variant));
        actionSlider_ = _PWActionSlider::withFrameVibrantSettings(FNRect{}, vibrancy);
        if (auto knob = imageNamed("PowerDownKnob"))
            actionSlider_->setKnobImage(knob->_flatImageWithColor(PWColor::systemRedColor()));
        actionSlider_->setTrackText(localized("POWER_DOWN_LOCK_LABEL"));
        actionSlider_->setDelegate(std::static_pointer_cast<_PWActionSliderDelegate>(self()));
        actionSlider_->setKnobImageOffset({-0.5, -1.0});
        actionSlider_->setAlpha(0);
        if (lowQuality) {
            actionSlider_->setStyle(2);
            actionSlider_->setTrackBackgroundColor(PWColor::colorWithWhiteAlpha(0.8313725, 0.96));
        }
        addSubview(actionSlider_);

        cancelButton_ = std::make_shared<PWButton>(
            FNRect::make(0, 0, metrics.cancelButtonSize, metrics.cancelButtonSize));
        if (auto image = imageNamed(isLargeCancelDevice() ? "PowerDownCancel" : "PowerDownCancel-Small"))
            cancelButton_->setImageForState(image->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)), 0);
        std::weak_ptr<HTPowerDownView> weakSelf = self();
        cancelButton_->addTargetActionForControlEvents(self(), [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto view = weakSelf.lock())
                view->_notifyDelegateCancelled();
        }, PWControlEventTouchUpInside);
        cancelButton_->setAlpha(0);
        addSubview(cancelButton_);

        const std::string cancelText = localized("POWER_DOWN_CANCEL");
        cancelLabel_ = std::make_shared<PWLabel>();
        cancelLabel_->setBackgroundColor(PWColor::clearColor());
        cancelLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        cancelLabel_->setText(cancelText);
        cancelLabel_->setFont(PWFont::systemFontOfSize(metrics.cancelLabelFontSize));
        cancelLabel_->setAlpha(0);
        cancelLabel_->setUserInteractionEnabled(false);
        addSubview(cancelLabel_);

        darkeningUnderlayView_ = std::make_shared<HTShapeView>(box);
        darkeningUnderlayView_->setFillColor(PWColor::blackColor());
        darkeningUnderlayView_->setFillRule(1);
        darkeningUnderlayView_->setAlpha(0);
        darkeningUnderlayView_->setUserInteractionEnabled(false);
        addSubview(darkeningUnderlayView_);

        darkeningOverlayView_ = std::make_shared<PWView>(box);
        darkeningOverlayView_->setBackgroundColor(PWColor::blackColor());
        darkeningOverlayView_->setAlpha(0);
        darkeningOverlayView_->setUserInteractionEnabled(false);
        addSubview(darkeningOverlayView_);
    });
}

std::shared_ptr<HTLockScreenView> HTPowerDownView::_lockScreenView() const
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto controller = manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
    return controller ? controller->lockScreenView() : nullptr;
}

void HTPowerDownView::layoutForInterfaceOrientation(int orientation)
{
    HTAlertView::layoutForInterfaceOrientation(orientation);
    const FNRect box = bounds();
    const double scale = PWScreen::mainScreen()->scale();
    HTPowerDownViewMetrics metrics;
    HTGetPowerDownViewMetrics(&metrics, orientation);
    const auto alignToScale = [scale](double value) { return std::round(value * scale) / scale; };

    const FNSize sliderSize = actionSlider_->sizeThatFits(box.size);
    actionSlider_->setFrame(FNRect::make(alignToScale(box.origin.x + (box.size.width - sliderSize.width) / 2 + metrics.sliderOriginX),
                                         metrics.sliderOriginY, sliderSize.width, sliderSize.height));
    const FNSize buttonSize = cancelButton_->bounds().size;
    cancelButton_->setFrame(FNRect::make(alignToScale(box.origin.x + (box.size.width - buttonSize.width) / 2),
                                         box.origin.y + box.size.height - metrics.cancelButtonBottomMargin -
                                             metrics.cancelButtonSize,
                                         buttonSize.width, buttonSize.height));
    const FNSize labelSize = cancelLabel_->sizeThatFits(box.size);
    cancelLabel_->setFrame(FNRect::make(alignToScale(box.origin.x + (box.size.width - labelSize.width) / 2),
                                        box.origin.y + box.size.height - metrics.cancelLabelBaselineBottomMargin -
                                            labelSize.height + cancelLabel_->_baselineOffsetFromBottom(),
                                        labelSize.width, labelSize.height));
    backdropView_->setFrame(box);
    darkeningUnderlayView_->setFrame(box);
    darkeningOverlayView_->setFrame(box);
    _updateSliderExclusionPath();
    cancelLabel_->layoutIfNeeded();
}

void HTPowerDownView::_updateSliderExclusionPath()
{
    auto path = PWBezierPath::bezierPathWithRect(bounds());
    auto knob = actionSlider_->knobMaskPath();
    const FNRect sliderFrame = actionSlider_->frame();
    knob->applyTranslation(sliderFrame.origin.x, sliderFrame.origin.y);
    path->appendPath(knob);
    darkeningUnderlayView_->setPath(path);
}

void HTPowerDownView::animateIn()
{
    actionSlider_->closeTrackAnimated(false);
    _updateSliderExclusionPath();
    std::weak_ptr<HTPowerDownView> weakSelf = self();
    PWView::animateWithDurationAnimations(kFadeDuration, [weakSelf] {
        auto view = weakSelf.lock();
        if (!view)
            return;
        view->setAlpha(1);
        auto manager = HTLockScreenManager::sharedInstanceIfExists();
        if (manager && manager->isUILocked() && !view->hiddenLockScreenForeground_)
            if (auto lockScreen = view->_lockScreenView()) {
                lockScreen->setForegroundHiddenForRequester(true, kLockScreenRequester);
                view->hiddenLockScreenForeground_ = true;
            }
        if (!view->hideStatusBarAssertion_)
            view->hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 8u, "showing power down");
    });
    FNQueue::main()->asyncAfter(kControlsDelay, [weakSelf] {
        PWView::animateWithDurationAnimationsCompletion(kDefaultDuration, [weakSelf] {
            auto view = weakSelf.lock();
            if (!view)
                return;
            view->actionSlider_->setAlpha(1);
            view->cancelButton_->setAlpha(1);
            view->cancelLabel_->setAlpha(1);
            view->actionSlider_->openTrackAnimated(true);
            view->_updateSliderExclusionPath();
        }, [weakSelf](bool) {
            if (auto view = weakSelf.lock())
                view->_resetAutoDismissTimer();
        });
    });
}

void HTPowerDownView::animateOut()
{
    std::weak_ptr<HTPowerDownView> weakSelf = self();
    PWView::animateWithDurationAnimationsCompletion(kDefaultDuration, [weakSelf] {
        if (auto view = weakSelf.lock()) {
            view->actionSlider_->setAlpha(0);
            view->cancelButton_->setAlpha(0);
            view->cancelLabel_->setAlpha(0);
            view->setAlpha(0);
        }
    }, [weakSelf](bool) {
        auto view = weakSelf.lock();
        if (!view)
            return;
        if (auto delegate = view->delegate_.lock())
            delegate->powerDownViewAnimateOutCompleted(view);
    });
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(kFadeDuration, kStatusBarDelay, 0, [weakSelf] {
        auto view = weakSelf.lock();
        if (!view)
            return;
        view->_showLockScreenForegroundIfHidden();
        if (auto assertion = std::exchange(view->hideStatusBarAssertion_, nullptr))
            assertion->invalidate();
    }, nullptr);
}

void HTPowerDownView::_showLockScreenForegroundIfHidden()
{
    if (!hiddenLockScreenForeground_)
        return;
    hiddenLockScreenForeground_ = false;
    if (auto lockScreen = _lockScreenView())
        lockScreen->setForegroundHiddenForRequester(false, kLockScreenRequester);
}

void HTPowerDownView::dismiss()
{
    _resetScreenBrightness();
    HTAlertView::dismiss();
}

void HTPowerDownView::actionSliderDidBeginSlide(const std::shared_ptr<_PWActionSlider>&)
{
    _cancelAutoDismissTimer();
    _saveScreenBrightnessInformation();
}

void HTPowerDownView::actionSliderDidUpdateSlideWithValue(const std::shared_ptr<_PWActionSlider>&, double value)
{
    darkeningUnderlayView_->setAlpha(value);
    _updateSliderExclusionPath();
    if (canAlterScreenBrightness_)
        HTSetBacklightFactorImmediately(float((1 - value) * 0.95 + kLowestSlideBacklight), 0);
}

void HTPowerDownView::actionSliderDidCompleteSlide(const std::shared_ptr<_PWActionSlider>&)
{
    _animatePowerDown();
}

void HTPowerDownView::actionSliderDidCancelSlide(const std::shared_ptr<_PWActionSlider>&)
{
    _resetAutoDismissTimer();
    _resetScreenBrightness();
}

void HTPowerDownView::_cancelAutoDismissTimer()
{
    if (auto timer = std::exchange(autoDismissTimer_, nullptr))
        timer->invalidate();
}

void HTPowerDownView::_resetAutoDismissTimer()
{
    _cancelAutoDismissTimer();
    std::weak_ptr<HTPowerDownView> weakSelf = self();
    autoDismissTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kAutoDismissInterval, false, [weakSelf](FNTimer&) {
        if (auto view = weakSelf.lock())
            view->_notifyDelegateCancelled();
    });
}

void HTPowerDownView::_saveScreenBrightnessInformation()
{
    canAlterScreenBrightness_ = HTBacklightController::deviceSupportsBacklightRamping();
}

void HTPowerDownView::_resetScreenBrightness()
{
    if (canAlterScreenBrightness_)
        HTSetBacklightFactorImmediately(1, 0);
}

void HTPowerDownView::_notifyDelegatePowerDown()
{
    if (auto delegate = delegate_.lock())
        delegate->powerDownViewRequestPowerDown(self());
}

void HTPowerDownView::_notifyDelegateCancelled()
{
    if (auto delegate = delegate_.lock())
        delegate->powerDownViewRequestCancel(self());
}

void HTPowerDownView::_animatePowerDown()
{
    std::weak_ptr<HTPowerDownView> weakSelf = self();
    PWView::animateWithDurationAnimationsCompletion(kDefaultDuration, [weakSelf] {
        if (auto view = weakSelf.lock()) {
            view->darkeningUnderlayView_->setAlpha(1);
            view->darkeningOverlayView_->setAlpha(1);
        }
    }, [weakSelf](bool) {
        if (auto view = weakSelf.lock())
            view->_notifyDelegatePowerDown();
    });
}
