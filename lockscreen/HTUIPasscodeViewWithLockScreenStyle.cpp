#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"

#include "hearthuiservices/HTUICommon.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"

namespace {

// The lock screen's passcode look: private backdrop style -2 blurs, style 2030 tints (and gives
// the blur its radius at full graphics quality).
constexpr long kPasscodeStyleBlurBackdrop = -2;
constexpr float kPasscodeStyleBlurRadius = 20;

std::shared_ptr<PWColor> passcodeStyleTint()
{
    return PWColor::colorWithWhiteAlpha(0.1, 0.5);
}

} // namespace

HTUIPasscodeViewWithLockScreenStyle::HTUIPasscodeViewWithLockScreenStyle(const FNRect& frame, bool includeBlur)
    : PWView(frame)
{
    if (!includeBlur)
        return;
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(kPasscodeStyleBlurBackdrop);
    if (HTUIGraphicsQuality() == kHTUIGraphicsQualityFull) {
        settings->setBackdropVisible(true);
        blurRadius_ = kPasscodeStyleBlurRadius;
        blurEnabled_ = true;
    }
    blurView_ = std::make_shared<_PWBackdropView>(frame, settings);
    blurView_->setInputBlurRadius(blurRadius_);
    blurView_->setComputesColorSettings(true);
}

std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> HTUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(
    const FNRect& frame, bool includeBlur, const Generator& generator)
{
    auto view = std::make_shared<HTUIPasscodeViewWithLockScreenStyle>(frame, includeBlur);
    if (view->blurView_)
        view->addSubview(view->blurView_);
    auto tint = passcodeStyleTint();
    double white = 0, alpha = 0;
    tint->getWhiteAlpha(&white, &alpha);
    view->passcodeView_ = generator ? generator() : nullptr;
    if (view->passcodeView_) {
        view->passcodeView_->setCustomBackgroundColor(PWColor::colorWithWhiteAlpha(white, 1.0));
        view->passcodeView_->setShowsEmergencyCallButton(false);
        view->passcodeView_->setBackgroundAlpha(alpha);
        view->addSubview(view->passcodeView_);
        view->passcodeView_->setBackgroundLegibilitySettingsProvider(view->blurView_);
    }
    view->setBackgroundColor(nullptr);
    view->setNeedsLayout();
    return view;
}

void HTUIPasscodeViewWithLockScreenStyle::layoutSubviews()
{
    for (const auto& subview : {std::static_pointer_cast<PWView>(passcodeView_), std::static_pointer_cast<PWView>(blurView_)})
        if (subview)
            subview->setFrame(bounds());
}

void HTUIPasscodeViewWithLockScreenStyle::setBlurEnabled(bool enabled)
{
    if (!blurView_)
        return;
    if (HTUIGraphicsQuality() == kHTUIGraphicsQualityFull)
        blurView_->setInputBlurRadius(enabled ? blurRadius_ : 0);
    blurView_->setAlpha(enabled ? 1 : 0);
}
