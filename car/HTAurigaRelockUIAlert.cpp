#include "car/HTAurigaRelockUIAlert.h"

#include "applications/HTDeactivationSettings.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

namespace {

// The system face's capital letters stand this share of the point size above the baseline.
constexpr double kHTAurigaRelockCapHeightPerPoint = 0.729;

} // namespace

void HTAurigaRelockUIViewController::loadView()
{
    setView(std::make_shared<PWView>(PWScreen::mainScreen()->bounds()));
}

void HTAurigaRelockUIViewController::viewDidLoad()
{
    auto glyph = PWImage::imageNamedInBundle("AutocastRelockUIGlyph", FNBundle::mainBundle());
    imageSize_ = glyph ? glyph->size() : FNSize{};
    imageView_ = std::make_shared<PWImageView>(glyph);
    view()->addSubview(imageView_);
    auto font = PWFont::thinSystemFontOfSize(kFontSize);
    const double ascender = font->gxFont().ascender();
    labelOffset_ = HTFloatRoundForMainScreenScale(kGlyphToCapHeight - (ascender - kHTAurigaRelockCapHeightPerPoint * kFontSize));
    label_ = std::make_shared<PWLabel>(view()->bounds());
    label_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    label_->setTextAlignment(PWLabel::Alignment::Center);
    label_->setFont(font);
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    label_->setText(bundle ? bundle->localizedStringForKeyValueTable("RELOCK_UI_ALERT_MESSAGE", std::nullopt, "CarDisplay")
                           : std::string("RELOCK_UI_ALERT_MESSAGE"));
    label_->setNumberOfLines(0);
    view()->addSubview(label_);
    labelSize_ = label_->sizeThatFits({0, 0});
    view()->setNeedsLayout();
}

void HTAurigaRelockUIViewController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    // A message wider than the screen wraps within it rather than running off both edges.
    if (labelSize_.width > width)
        labelSize_ = label_->sizeThatFits({width, 0});
    const double top = HTFloatRoundForMainScreenScale((height - (labelOffset_ + imageSize_.height + labelSize_.height)) / 2);
    imageView_->setFrame(FNRect::make(HTFloatRoundForMainScreenScale((width - imageSize_.width) / 2), top,
                                      imageSize_.width, imageSize_.height));
    label_->setFrame(FNRect::make(HTFloatRoundForMainScreenScale((width - labelSize_.width) / 2),
                                  HTFloatRoundForMainScreenScale(top + imageSize_.height + labelOffset_), labelSize_.width,
                                  labelSize_.height));
}

PWInterfaceOrientationMask HTAurigaRelockUIViewController::supportedInterfaceOrientations() const
{
    auto hearth = Hearth::sharedApplicationIfExists();
    switch (hearth ? hearth->homeScreenRotationStyle() : 0) {
    case 1: return 30;
    case 2: return 26;
    default: return 2;
    }
}

HTAurigaRelockUIAlert::HTAurigaRelockUIAlert() : HTAlertAdapter(std::make_shared<HTAurigaRelockUIViewController>()) {}

HTAurigaRelockUIAlert::HTAurigaRelockUIAlert(const std::shared_ptr<PWViewController>& viewController)
    : HTAurigaRelockUIAlert()
{
    if (viewController)
        FNRaiseInternalInconsistency("HTAurigaRelockUIAlert defines its own vc");
}

HTAurigaRelockUIAlert::~HTAurigaRelockUIAlert()
{
    cancelScheduledLock();
    setWallpaperTunnelActive(false);
}

std::weak_ptr<HTAurigaRelockUIAlert> HTAurigaRelockUIAlert::weakSelf()
{
    return std::static_pointer_cast<HTAurigaRelockUIAlert>(shared_from_this());
}

std::shared_ptr<GWUIAnimationFactory> HTAurigaRelockUIAlert::_animationFactory() const
{
    return GWUIAnimationFactory::factoryWithDuration(kAnimationDuration);
}

bool HTAurigaRelockUIAlert::handleMenuButtonTap()
{
    _animateDismiss();
    return true;
}

bool HTAurigaRelockUIAlert::handleMenuButtonDoubleTap()
{
    _animateDismiss();
    return true;
}

bool HTAurigaRelockUIAlert::handleMenuButtonHeld()
{
    _animateDismiss();
    return true;
}

bool HTAurigaRelockUIAlert::handleLockButtonPressed()
{
    _dismissAndLock();
    return true;
}

void HTAurigaRelockUIAlert::cancelScheduledLock()
{
    if (auto scheduled = std::exchange(scheduledLock_, nullptr))
        scheduled->cancel();
}

void HTAurigaRelockUIAlert::activate()
{
    HTAlertAdapter::activate();
    auto weak = weakSelf();
    cancelScheduledLock();
    scheduledLock_ = FNQueue::main()->asyncAfter(kLockDelay, [weak] {
        if (auto alert = weak.lock())
            alert->_dismissAndLock();
    });
    auto content = effectiveViewController()->view();
    content->setAlpha(0);
    auto factory = _animationFactory();
    setBackgroundStyleWithAnimationFactory(4, factory);
    GWUIAnimationFactory::animateWithFactoryActions(factory, [weak, content] {
        if (auto alert = weak.lock())
            alert->setWallpaperTunnelActive(true);
        content->setAlpha(1);
    });
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        controlCenter->dismissAnimated(true);
    if (auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists())
        notificationCenter->dismissAnimated(true);
    if (auto assistant = HTAssistantController::sharedInstanceIfExists())
        assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 1);
}

void HTAurigaRelockUIAlert::deactivate()
{
    cancelScheduledLock();
    // Once the prompt asked to go, its own deactivation must not ask again.
    if (boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly) && !dismissRequested_)
        _animateDismiss();
    else
        setWallpaperTunnelActive(false);
    HTAlertAdapter::deactivate();
}

void HTAurigaRelockUIAlert::_animateDismiss()
{
    if (animatingDismiss_)
        return;
    animatingDismiss_ = true;
    auto factory = _animationFactory();
    removeBackgroundStyleWithAnimationFactory(factory);
    auto weak = weakSelf();
    auto content = effectiveViewController()->view();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [weak, content] {
            if (auto alert = weak.lock())
                alert->setWallpaperTunnelActive(false);
            content->setAlpha(0);
        },
        [weak](bool) {
            if (auto alert = weak.lock()) {
                alert->dismissRequested_ = true;
                alert->dismissAlert();
                alert->animatingDismiss_ = false;
            }
        });
}

void HTAurigaRelockUIAlert::_dismissAndLock()
{
    cancelScheduledLock();
    auto weak = weakSelf();
    HTScreenFadeAnimationController::sharedInstance()->fadeOutWithCompletion([weak] {
        auto alert = weak.lock();
        if (!alert)
            return;
        auto backlight = HTBacklightController::sharedInstance();
        if (!HTBacklightController::deviceSupportsBacklightRamping())
            backlight->setBacklightFactorSource(0, 0);
        // A fade-in that began meanwhile wins: the driver is using the phone.
        if (HTScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress()) {
            alert->_animateDismiss();
            return;
        }
        alert->dismissRequested_ = true;
        alert->dismissAlert();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
            kLockSource, FNValue::dictionary({{"HTUILockOptionsAnimateLockScreenActivationKey", false},
                                              {HTUILockOptionsForceLockKey, true}}));
        backlight->setBacklightFactorSource(0, 8);
    });
}
