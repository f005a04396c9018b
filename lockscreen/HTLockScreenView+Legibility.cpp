#include "lockscreen/HTLockScreenView.h"

#include "core/HTCommon.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthfoundation/HTFVibrantSettings.h"
#include "hearthuiservices/HTUIVibrantButton.h"
#include "lockscreen/HTLockScreenDeviceInformationTextView.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "lockscreen/HTLockScreenFakeStatusBarStateProvider.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"

namespace {

constexpr int kLockScreenVariant = 0;
constexpr unsigned kLegibilityStatusBarLevel = 6;
constexpr double kFakeTimeBarFadeDelay = 0.15;

std::shared_ptr<HTLegibilitySettings> legibilityPrototypeSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings();
}

std::shared_ptr<PWStatusBar> legibilityApplicationStatusBar()
{
    auto application = PWApplication::sharedApplication();
    return application ? application->statusBar() : nullptr;
}

bool sameColor(const std::shared_ptr<PWColor>& a, const std::shared_ptr<PWColor>& b)
{
    return a == b || (a && b && a->isEqual(b.get()));
}


std::shared_ptr<PWColor> white() { return PWColor::colorWithWhiteAlpha(1, 1); }

// A fake bar along the top of the main screen asking for the application bar's current look.
std::shared_ptr<HTFakeStatusBarView> makeFakeBar(const std::shared_ptr<PWColor>& color, long legibilityStyle,
                                                 const std::shared_ptr<PWStatusBarStateProvider>& provider = nullptr)
{
    auto screen = PWScreen::mainScreen();
    const double width = screen ? screen->bounds().size.width : 0;
    const FNRect frame = FNRect::make(0, 0, width, PWStatusBar::kHeight);
    auto bar = provider ? std::make_shared<HTFakeStatusBarView>(frame, true, provider) : std::make_shared<HTFakeStatusBarView>(frame);
    auto live = legibilityApplicationStatusBar();
    const std::int64_t style = live && live->styleRequest() ? live->styleRequest()->style() : 0;
    bar->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(style, false, legibilityStyle, color));
    bar->crossfadeTimeDuration(false, 0);
    bar->setAlpha(0);
    return bar;
}

// The wallpaper effect view of the style vibrant elements draw over ("SemiLightTintedBlur").
constexpr int kVibrantBackgroundWallpaperStyle = 10;

// One vibrant element: with a content colour its background is the wallpaper's average colour
// under it and its effect view, and the same region's colour and contrast steer the vibrant
// settings; without one it has neither, and the settings have no reference to follow.
void updateVibrantView(_HTFVibrantView& vibrant, PWView& view, const std::shared_ptr<PWView>& backgroundView,
                       const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    std::shared_ptr<PWColor> reference;
    double contrast = 0;
    if (wallpaper && settings && settings->contentColor()) {
        auto superview = view.superview();
        const FNRect inWindow = superview ? superview->convertRectToView(view.frame(), nullptr) : view.frame();
        reference = wallpaper->averageColorInRectForVariant(inWindow, kLockScreenVariant);
        contrast = wallpaper->contrastInRectForVariant(inWindow, kLockScreenVariant);
        view.setBackgroundColor(reference);
        vibrant.setBackgroundView(backgroundView);
    } else {
        view.setBackgroundColor(nullptr);
        vibrant.setBackgroundView(nullptr);
    }
    vibrant.setVibrantSettings(
        HTFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(reference, contrast, settings));
}

std::shared_ptr<HTWallpaperEffectView>& vibrantBackground(std::shared_ptr<HTWallpaperEffectView>& slot)
{
    if (!slot) {
        slot = HTWallpaperEffectView::withWallpaperVariant(kLockScreenVariant);
        slot->setStyle(kVibrantBackgroundWallpaperStyle);
    }
    return slot;
}

} // namespace

// MARK: - Legibility

bool HTLockScreenView::_shouldUseVibrancy() const { return HTGraphicsQuality() == 100 && !legibilitySettingsOverrideVibrancy_; }

void HTLockScreenView::setLegibilitySettingsOverrideVibrancy(bool overrides)
{
    if (overrides == legibilitySettingsOverrideVibrancy_)
        return;
    legibilitySettingsOverrideVibrancy_ = overrides;
    _updateLegibility();
    if (_shouldUseVibrancy()) {
        _updateSlideToUnlockBackground();
        _updateCornerGrabberBackground();
        _updateLogoutButtonBackground();
    }
}

void HTLockScreenView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    const auto& current = legibilitySettings_;
    if (settings && current && settings->style() == current->style() &&
        sameColor(settings->primaryColor(), current->primaryColor()) &&
        sameColor(settings->secondaryColor(), current->secondaryColor()) &&
        sameColor(settings->contentColor(), current->contentColor()))
        return;
    if (!settings && !current)
        return;
    legibilitySettings_ = settings;
    _updateLegibility();
}

void HTLockScreenView::setStatusBarLegibilityEnabled(bool enabled)
{
    if (enabled == statusBarLegibilityEnabled_)
        return;
    statusBarLegibilityEnabled_ = enabled;
    _updateStatusBarLegibility();
}

void HTLockScreenView::_updateCornerGrabberLegibilityIfNecessary()
{
    // Without vibrancy the corner grabbers draw their glyphs over a legibility shadow.
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    for (const auto& grabber : {cameraGrabberView_, bottomLeftGrabberView_}) {
        if (!grabber)
            continue;
        grabber->setVibrancyAllowed(_shouldUseVibrancy());
        if (!_shouldUseVibrancy()) {
            grabber->setStrength(legibilityPrototypeSettings()->cameraGrabberStrengthForStyle(style));
            grabber->updateForChangedSettings(legibilitySettings_);
        }
    }
}

void HTLockScreenView::_updateLegibility()
{
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    auto strengths = legibilityPrototypeSettings();
    if (auto date = std::dynamic_pointer_cast<HTFLockScreenDateView>(dateView_)) {
        date->setTimeLegibilityStrength(strengths->timeStrengthForStyle(style));
        date->setDateLegibilityStrength(strengths->dateStrengthForStyle(style));
        date->setLegibilitySettings(legibilitySettings_);
    }
    HTScreenFadeAnimationController::sharedInstance()->setLegibilitySettings(legibilitySettings_);
    _updateStatusBarLegibility();
    _updateCornerGrabberLegibilityIfNecessary();
    _addOrRemoveFakeStatusBars();
    _updateSlideToUnlockBackground();
    _updateCornerGrabberBackground();
    _updateLogoutButtonBackground();
    if (auto button = std::dynamic_pointer_cast<HTUIVibrantButton>(logoutButtonView_))
        button->setVibrancyAllowed(_shouldUseVibrancy());
    _updateDeviceInformationTextLegibility();
}

void HTLockScreenView::_updateDeviceInformationTextLegibility()
{
    auto text = std::dynamic_pointer_cast<HTUILegibility>(deviceInformationTextView_);
    if (!text)
        return;
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    text->setStrength(legibilityPrototypeSettings()->deviceInformationTextStrengthForStyle(style));
    text->updateForChangedSettings(legibilitySettings_ ? legibilitySettings_ : _PWLegibilitySettings::sharedInstanceForStyle(0));
}

std::shared_ptr<PWColor> HTLockScreenView::_effectiveStatusBarColor() const
{
    if (!statusBarLegibilityEnabled_ || !legibilitySettings_)
        return nullptr;
    if (legibilitySettings_->style() == 2 && currentPage_ == HTLockScreenPagePasscode)
        return white();
    return legibilitySettings_->primaryColor();
}

long HTLockScreenView::_effectiveStatusBarLegibilityStyle() const
{
    if (!statusBarLegibilityEnabled_ || !legibilitySettings_)
        return 0;
    if (legibilitySettings_->style() == 2 && currentPage_ == HTLockScreenPagePasscode)
        return 0;
    return legibilitySettings_->style();
}

void HTLockScreenView::_updateStatusBarLegibility()
{
    auto bar = legibilityApplicationStatusBar();
    if (!bar)
        return;
    const auto& request = bar->styleRequest();
    bar->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(request ? request->style() : 0,
                                                                   request && request->isLegacy(),
                                                                   _effectiveStatusBarLegibilityStyle(),
                                                                   _effectiveStatusBarColor()));
}

// MARK: - Fake status bars

void HTLockScreenView::_addOrRemoveFakeStatusBars()
{
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    if (style != 2 && !isTablet()) {
        for (auto* bar : {&fakeLockStatusBarView_, &fakePasscodeStatusBarView_, &fakeStatusBarWithTimeView_}) {
            if (*bar)
                (*bar)->removeFromSuperview();
            *bar = nullptr;
        }
        fakeStatusBarStateProvider_ = nullptr;
        return;
    }
    if (!fakeLockStatusBarView_ && style == 2) {
        fakeLockStatusBarView_ = makeFakeBar(legibilitySettings_->primaryColor(), style);
        addSubview(fakeLockStatusBarView_);
        fakePasscodeStatusBarView_ = makeFakeBar(white(), 0);
        addSubview(fakePasscodeStatusBarView_);
    }
    if (!fakeStatusBarWithTimeView_ && isTablet()) {
        // A provider of its own keeps the time the main bar's provider leaves out on a tablet.
        fakeStatusBarStateProvider_ = HTLockScreenFakeStatusBarStateProvider::make();
        fakeStatusBarWithTimeView_ = makeFakeBar(white(), 0, fakeStatusBarStateProvider_);
        fakeStatusBarWithTimeView_->setShowsOnlyCenterItems(true);
        fakeStatusBarWithTimeView_->crossfadeTimeDuration(true, 0);
        addSubview(fakeStatusBarWithTimeView_);
    }
}

bool HTLockScreenView::_shouldCrossfadeStatusBarsForLegibility() const
{
    auto bar = legibilityApplicationStatusBar();
    const bool translucent = !bar || !bar->styleRequest() || bar->styleRequest()->isTranslucent();
    return legibilitySettings_ && legibilitySettings_->style() == 2 && translucent;
}

bool HTLockScreenView::_shouldCrossfadeStatusBars() const
{
    if (!passcodeView_)
        return false;
    auto delegate = delegate_.lock();
    return _shouldCrossfadeStatusBarsForLegibility() || (isTablet() && !(delegate && delegate->wantsToShowStatusBarTime()));
}

void HTLockScreenView::_beginCrossfadingFakeStatusBars()
{
    if (!_shouldCrossfadeStatusBars())
        return;
    if (_shouldCrossfadeStatusBarsForLegibility() && !hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(
            true, kLegibilityStatusBarLevel, "-[HTLockScreenView _beginCrossfadingFakeStatusBars]");
    if (!statusBarAssertion_)
        statusBarAssertion_ =
            HTStatusBarChangeAssertion::assertionWithReason<HTDisableAppStatusBarAlphaChangesAssertion>("HTLockScreenView");
    if (isTablet()) {
        if (auto provider = HTMainStatusBarStateProvider::sharedInstance())
            provider->enableTime(false);
        for (const auto& bar : {fakePasscodeStatusBarView_, fakeLockStatusBarView_})
            if (bar)
                bar->crossfadeTimeDuration(false, 0);
        if (fakeStatusBarWithTimeView_) {
            fakeStatusBarWithTimeView_->setShowsOnlyCenterItems(true);
            fakeStatusBarWithTimeView_->crossfadeTimeDuration(true, 0);
        }
    }
    _updateFakeStatusBarsForPercentScrolled(_percentScrolled());
}

void HTLockScreenView::_updateFakeStatusBarsForPercentScrolled(double percent)
{
    if (!statusBarAssertion_)
        return;
    if (fakeLockStatusBarView_) {
        fakeLockStatusBarView_->setAlpha(1 - percent);
        if (fakePasscodeStatusBarView_)
            fakePasscodeStatusBarView_->setAlpha(percent);
    }
    if (isTablet()) {
        if (fakeStatusBarWithTimeView_)
            fakeStatusBarWithTimeView_->setAlpha(percent);
        if (auto provider = HTMainStatusBarStateProvider::sharedInstance())
            provider->enableTime(false);
        for (const auto& bar : {fakeLockStatusBarView_, fakePasscodeStatusBarView_})
            if (bar)
                bar->crossfadeTimeDuration(false, 0);
    }
}

void HTLockScreenView::_endCrossfadingFakeStatusBars()
{
    if (!statusBarAssertion_)
        return;
    for (const auto& bar : {fakePasscodeStatusBarView_, fakeLockStatusBarView_})
        if (bar)
            bar->setAlpha(0);
    _updateStatusBarLegibility();
    statusBarAssertion_->invalidate();
    statusBarAssertion_ = nullptr;
    if (isTablet())
        if (auto provider = HTMainStatusBarStateProvider::sharedInstance()) {
            auto delegate = delegate_.lock();
            provider->enableTime(currentPage_ == HTLockScreenPagePasscode ||
                                 (delegate && delegate->wantsToShowStatusBarTime()));
        }
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
    if (isTablet() && fakeStatusBarWithTimeView_) {
        if (fakeTimeBarFadeOut_)
            fakeTimeBarFadeOut_->cancel();
        auto weak = std::weak_ptr<HTFakeStatusBarView>(fakeStatusBarWithTimeView_);
        fakeTimeBarFadeOut_ = FNQueue::main()->asyncAfter(kFakeTimeBarFadeDelay, [weak] {
            if (auto bar = weak.lock())
                bar->setAlpha(0);
        });
    }
}

void HTLockScreenView::_layoutFakeStatusBars()
{
    auto live = legibilityApplicationStatusBar();
    const double height = live && live->styleRequest() && live->styleRequest()->isDoubleHeight() ? PWStatusBar::kDoubleHeight : PWStatusBar::kHeight;
    for (const auto& bar : {fakeLockStatusBarView_, fakePasscodeStatusBarView_, fakeStatusBarWithTimeView_})
        if (bar)
            bar->setFrame(FNRect::make(0, 0, bounds().size.width, height));
}

// MARK: - Vibrancy backgrounds

void HTLockScreenView::_updateSlideToUnlockBackground() { _updateSlideToUnlockBlurVisibility(); }

void HTLockScreenView::_updateCornerGrabberBackground()
{
    if (!_shouldUseVibrancy())
        return;
    if (cameraGrabberView_)
        updateVibrantView(*cameraGrabberView_, *cameraGrabberView_, vibrantBackground(cameraGrabberBackgroundView_),
                          legibilitySettings_);
    if (bottomLeftGrabberView_)
        updateVibrantView(*bottomLeftGrabberView_, *bottomLeftGrabberView_,
                          vibrantBackground(bottomLeftGrabberBackgroundView_), legibilitySettings_);
}

void HTLockScreenView::_updateLogoutButtonBackground()
{
    auto button = std::dynamic_pointer_cast<HTUIVibrantButton>(logoutButtonView_);
    if (button && _shouldUseVibrancy())
        updateVibrantView(*button, *button, vibrantBackground(logoutButtonBackgroundView_), legibilitySettings_);
}
