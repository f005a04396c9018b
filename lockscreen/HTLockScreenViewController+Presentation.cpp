#include "lockscreen/HTLockScreenViewController.h"

#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "device/HTDateTimeController.h"
#include "device/HTOrientationLockManager.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"
#include "lockscreen/HTLockScreenDeviceBlockViewController.h"
#include "lockscreen/HTLockScreenStewardViewController.h"
#include "lockscreen/HTLockScreenFullscreenBulletinViewController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenTemperatureWarningViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "lockscreen/HTLockScreenTimerViewController.h"
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <utility>

namespace {

constexpr int kPresentationLockVariant = 0;
constexpr unsigned kPresentationStatusBarLevel = 5;
constexpr const char* kPresentationFadeInOrientationReason = "HTLockOrientationForScreenFadeIn";

} // namespace

bool HTLockScreenViewController::isShowingMediaControls() const
{
    auto view = lockScreenView();
    return view && view->mediaControlsView() && !view->mediaControlsHidden();
}

bool HTLockScreenViewController::shouldShowLockStatusBarTime() const
{
    if (isShowingMediaControls())
        return true;
    const auto plugin = activeLockScreenPluginController();
    return plugin && plugin->shouldShowLockStatusBarTime() && !plugin->showDateView();
}

double HTLockScreenViewController::_effectiveOpacityForVisibleDateView() const
{
    const auto plugin = activeLockScreenPluginController();
    if (plugin && !plugin->showDateView())
        return 0;
    // The temperature warning's title stands where the date is.
    if (thermalWarningController_)
        return 0;
    // The charging battery and the media controls stand where the clock stands; an information
    // overlay lets it show through dimmed.
    if (chargingViewController_ && chargingViewController_->batteryVisible())
        return 0;
    if (isShowingMediaControls())
        return 0;
    // The welcome screen greets where the clock stands; the passcode overlay has its own title there.
    if (stewardController_ || resetRestoreViewController_ || passcodeOverlayContext_)
        return 0;
    // An alarm, an information sheet, a dimming plug-in or the blocked screen let the clock show
    // through dimmed.
    if (infoOverlayController_ || fullscreenBulletinController_)
        return 0.4;
    const auto displayed = pluginController_ ? pluginController_->displayedPlugin() : nullptr;
    return (displayed && displayed->overlayStyle() == 2) || blockedController_ ? 0.4 : 1;
}

std::optional<std::string> HTLockScreenViewController::_effectiveCustomSlideToUnlockText() const
{
    if (blockedController_)
        return blockedController_->slideToUnlockText();
    if (thermalWarningController_)
        return thermalWarningController_->slideToUnlockText();
    // The welcome screen offers the set-up in the language it greets in.
    if (stewardController_)
        return stewardController_->slideToUnlockText();
    // The unlock answers the alarm: its text says what the unlock does to it.
    if (fullscreenBulletinController_)
        return fullscreenBulletinController_->slideToUnlockText();
    if (auto plugin = activeLockScreenPluginController())
        return plugin->slideToUnlockText();
    return std::nullopt;
}

double HTLockScreenViewController::_effectiveVisibleStatusBarAlpha() const
{
    if (_isFadeInAnimationInProgress())
        return HTAppStatusBarManager::sharedInstance()->statusBarAlpha();
    if (isShowingMediaControls())
        return 1;
    // The blocked screens keep the time and the battery readable above them.
    if (thermalWarningController_)
        return 0.4;
    if (auto plugin = activeLockScreenPluginController())
        return plugin->showStatusBar() ? 1 : 0;
    if (stewardController_ || blockedController_)
        return 1;
    return _effectiveOpacityForVisibleDateView();
}

bool HTLockScreenViewController::_shouldShowDate() const
{
    const auto plugin = activeLockScreenPluginController();
    if (plugin && !plugin->showDate() && !plugin->hasCustomSubtitle())
        return false;
    return !timerViewController_->isTimerActive() && !chargingViewController_ && !resetRestoreViewController_ && !stewardController_ &&
           !passcodeOverlayContext_;
}

bool HTLockScreenViewController::_shouldShowChargingText() const
{
    const auto plugin = activeLockScreenPluginController();
    return !plugin || plugin->showBatteryChargingText();
}

void HTLockScreenViewController::_updateDateTimerStatusBarAndLockSlider()
{
    const double dateOpacity = _effectiveOpacityForVisibleDateView();
    const auto plugin = activeLockScreenPluginController();
    const bool timerHidden = !timerViewController_->isTimerActive() || chargingViewController_ || blockedController_ ||
                             resetRestoreViewController_ || (plugin && !plugin->allowsTimer());
    if (timerViewController_->isViewLoaded())
        timerViewController_->setContentAlpha(timerHidden ? 0 : dateOpacity);
    if (dateViewController_) {
        dateViewController_->setContentAlphaWithDateVisible(dateOpacity, _shouldShowDate());
        // A plug-in may put a line of its own where the date stands.
        if (plugin && plugin->hasCustomSubtitle() && !plugin->showDate())
            dateViewController_->setCustomSubtitleTextWithColor(plugin->customSubtitleText(), plugin->customSubtitleColor());
        else
            dateViewController_->setCustomSubtitleTextWithColor(std::nullopt, nullptr);
    }
    if (HTWorkspaceActiveAlert().get() == this && !_isFadeInAnimationInProgress()) {
        const double alpha = chargingViewControllerVisible_ ? 0 : _effectiveVisibleStatusBarAlpha();
        _setupAlphaStatusBarAssertion(alpha);
    }
    if (auto view = lockScreenView(); view && !view->isShakingSlideToUnlockText())
        view->setCustomSlideToUnlockText(_effectiveCustomSlideToUnlockText().value_or(""));
}

bool HTLockScreenViewController::_isFadeInAnimationInProgress()
{
    return HTScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress();
}

void HTLockScreenViewController::startLockScreenFadeInAnimationForSource(int source)
{
    // The block's remaining time is told afresh as the screen lights.
    if (blockedController_)
        blockedController_->start();
    // A menu press that lights the screen is not also a media toggle; a lift or a tap to wake
    // shows the lock screen without its controls.
    constexpr int kMenuButtonSource = 5;
    ignoreFirstMediaToggle_ = source == kMenuButtonSource;
    if (source == 9 || source == 10)
        _setMediaControlsVisible(false);
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    const bool screenOn = backlight && backlight->screenIsOn();
    // A charger that wakes the screen shows the charge, faded in on its own.
    constexpr int kACPowerSource = 13;
    constexpr int kChargingAccessorySource = 14;
    if (source == kACPowerSource || source == kChargingAccessorySource) {
        auto view = lockScreenView();
        if (view && view->currentPage() == HTLockScreenPageLock && !chargingViewController_)
            _updateBatteryChargingViewAnimated(false);
        if (screenOn)
            return;
        auto ui = HTUIController::sharedInstanceIfExists();
        _startFadeInAnimationForBatteryView(ui && ui->isConnectedToExternalChargingSource());
        return;
    }
    if (!screenOn)
        _startFadeInAnimationForBatteryView(false);
}

void HTLockScreenViewController::_startFadeInAnimationForBatteryView(bool batteryView)
{
    auto view = lockScreenView();
    if (_isFadeInAnimationInProgress() || !view)
        return;
    if (dateViewController_)
        dateViewController_->setDisablesUpdates(true);
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kPresentationFadeInOrientationReason);
    double timeAlpha = 0;
    double dateAlpha = 0;
    double statusBarAlpha = 0;
    std::shared_ptr<HTLockScreenView> fadedView;
    std::shared_ptr<HTFLockScreenDateView> existingDate;
    if (!batteryView) {
        const bool mainPage = view->currentPage() == HTLockScreenPageLock;
        auto ui = HTUIController::sharedInstanceIfExists();
        const bool charging = ui && ui->isConnectedToExternalChargingSource();
        timeAlpha = mainPage ? _effectiveOpacityForVisibleDateView() : 0;
        dateAlpha = _shouldShowDate() && !charging && mainPage ? timeAlpha : 0;
        statusBarAlpha = _effectiveVisibleStatusBarAlpha();
        fadedView = view;
        existingDate = dateViewController_ ? dateViewController_->dateViewIfExists() : nullptr;
    }
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    std::weak_ptr<HTFLockScreenDateView> weakDate = existingDate;
    HTScreenFadeAnimationController::sharedInstance()->prepareToFadeInWithTimeAlphaDateAlphaStatusBarAlphaLockScreenViewExistingDateViewCompletion(
        float(timeAlpha), float(dateAlpha), float(statusBarAlpha), fadedView, existingDate, [weak, weakDate] {
            if (auto date = weakDate.lock())
                date->setDate(HTDateTimeController::sharedInstance()->currentDate());
            HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kPresentationFadeInOrientationReason);
            auto self = weak.lock();
            if (!self)
                return;
            if (self->dateViewController_)
                self->dateViewController_->setDisablesUpdates(false);
            self->_updateDateTimerStatusBarAndLockSlider();
        });
}

void HTLockScreenViewController::_setupAlphaStatusBarAssertion(double alpha)
{
    if (statusBarAssertion_)
        statusBarAssertion_->setAlpha(alpha);
    else
        statusBarAssertion_ = HTStatusBarAlphaChangeAssertion::assertionWithLevelAlpha(kPresentationStatusBarLevel, alpha);
}

void HTLockScreenViewController::_clearAlphaStatusBarAssertion()
{
    if (auto assertion = std::exchange(statusBarAssertion_, nullptr))
        assertion->invalidate();
}

std::shared_ptr<_PWLegibilitySettings> HTLockScreenViewController::_overlayLegibilitySettings() const
{
    const auto& top = prioritizedOverlays_.empty() ? nullptr : prioritizedOverlays_.back()->viewController();
    if (!top || !top->isViewLoaded())
        return nullptr;
    auto view = top->overlayView();
    return view ? view->_legibilitySettingsForStyle(view->style()) : nullptr;
}

std::shared_ptr<_PWLegibilitySettings> HTLockScreenViewController::_notificationListLegibilitySettings() const
{
    // Listed rows stand on the list's underlay, which takes the lock wallpaper's settings.
    if (pluginController_ && pluginController_->activePluginHidesNotificationList())
        return nullptr;
    if (!hasNotifications())
        return nullptr;
    return HTLegibilitySettingsForWallpaperVariant(kPresentationLockVariant);
}

std::shared_ptr<_PWLegibilitySettings> HTLockScreenViewController::_pluginLegibilitySettings() const
{
    const auto displayed = pluginController_ ? pluginController_->displayedPlugin() : nullptr;
    return displayed ? displayed->legibilitySettings() : nullptr;
}

std::shared_ptr<_PWLegibilitySettings> HTLockScreenViewController::_wallpaperLegibilitySettings() const
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    return wallpaper ? wallpaper->legibilitySettingsForVariant(kPresentationLockVariant) : nullptr;
}

std::shared_ptr<_PWLegibilitySettings> HTLockScreenViewController::_effectiveLegibilitySettings() const
{
    constexpr const char* kOperation = "-[HTLockScreenViewController _effectiveLegibilitySettings]";
    // The top overlay's texts over its own ground come first (the welcome's dark on white).
    if (auto settings = _overlayLegibilitySettings()) {
        HTFLog("%s: Using overlay settings: %@", kOperation, settings);
        return settings;
    }
    if (auto settings = _notificationListLegibilitySettings()) {
        HTFLog("%s: Using notification list settings: %@", kOperation, settings);
        return settings;
    }
    if (auto settings = _pluginLegibilitySettings()) {
        HTFLog("%s: Using plugin settings: %@", kOperation, settings);
        return settings;
    }
    if (auto settings = _wallpaperLegibilitySettings()) {
        HTFLog("%s: Using wallpaper settings: %@", kOperation, settings);
        return settings;
    }
    auto settings = _PWLegibilitySettings::sharedInstanceForStyle(0);
    HTFLog("%s: Using default settings: %@", kOperation, settings);
    return settings;
}

void HTLockScreenViewController::_updateLegibility()
{
    auto view = lockScreenView();
    if (!view)
        return;
    view->setLegibilitySettings(_effectiveLegibilitySettings());
    const auto displayed = pluginController_ ? pluginController_->displayedPlugin() : nullptr;
    view->setLegibilitySettingsOverrideVibrancy(displayed && displayed->legibilitySettingsOverridesVibrancy());
    view->setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(displayed && displayed->isContentViewWhiteUnderSlideToUnlockText(),
                                                                        "HTLockScreenPlugin");
}

void HTLockScreenViewController::wallpaperDidChangeForVariant(int variant)
{
    if (variant == kPresentationLockVariant)
        _updateLegibility();
}

void HTLockScreenViewController::wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&,
                                                                               int variant)
{
    if (variant == kPresentationLockVariant)
        _updateLegibility();
}
