#include "lockscreen/HTLockScreenViewController.h"

#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenBatteryChargingView.h"
#include "lockscreen/HTLockScreenBatteryChargingViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "toolkit/PWView.h"

#include <utility>

namespace {

// Posted by the home-screen interface controller as the device goes on or off external power.
constexpr const char* kChargingACStatusChangedName = "HTUIACStatusChangedNotification";
constexpr const char* kChargingAccessoryStatusChangedName = "HTUIExternalChargeAccessoryConnectedStatusChangedNotification";
constexpr const char* kUnsupportedChargingAccessoryStatusChangedName = "HTUIUnsupportedChargingAccessoryStatusChangedNotification";
constexpr double kChargingFadeDuration = 0.25;
constexpr const char* kChargingHidingRequester = "Charging";

bool chargingIsOnExternalPower()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    return ui && ui->isConnectedToExternalChargingSource();
}

} // namespace

void HTLockScreenViewController::_startObservingPowerStatus()
{
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    for (const char* name : {kChargingACStatusChangedName, kChargingAccessoryStatusChangedName})
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [weak](const auto&) {
                if (auto controller = weak.lock())
                    controller->_powerStatusChanged();
            }));
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        kUnsupportedChargingAccessoryStatusChangedName, nullptr, nullptr, [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->_unsupportedChargingAccessoryStateChanged();
        }));
}

void HTLockScreenViewController::_unsupportedChargingAccessoryStateChanged()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    if (ui && ui->isConnectedToUnsupportedChargingAccessory())
        _addInfoOverlayViewWithTitle(FNBundle::mainBundle()->localizedStringForKeyValueTable("UNSUPPORTED_CHARGING_ACCESSORY", std::string(), "Hearth"));
    else
        _removeInfoOverlayViewAnimated(true);
}

void HTLockScreenViewController::_powerStatusChanged()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    auto view = lockScreenView();
    if (backlight && backlight->screenIsOn() && view && view->currentPage() == HTLockScreenPageLock)
        _updateBatteryChargingViewAnimated(true);
}

void HTLockScreenViewController::_addBatteryChargingViewAndShowBattery(bool showBattery)
{
    auto view = lockScreenView();
    if (!view)
        return;
    if (!chargingViewController_) {
        chargingViewController_ = std::make_shared<HTLockScreenBatteryChargingViewController>(showBattery);
        chargingViewController_->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    }
    if (chargingViewController_->parentViewController())
        return;
    addChildViewController(chargingViewController_);
    chargingViewController_->view();
    if (auto charging = chargingViewController_->chargingView())
        charging->setLegibilitySettings(_effectiveLegibilitySettings());
    view->setBatteryChargingView(chargingViewController_->chargingView());
    chargingViewController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

void HTLockScreenViewController::_removeBatteryChargingView()
{
    auto charging = std::exchange(chargingViewController_, nullptr);
    if (!charging)
        return;
    charging->setDelegate(nullptr);
    charging->willMoveToParentViewController(nullptr);
    if (auto view = lockScreenView())
        view->setBatteryChargingView(nullptr);
    charging->removeFromParentViewController();
}

void HTLockScreenViewController::_showChargingTextIfNecessary()
{
    // A screen lit on the charger tells the charge in words, unless the plug-in says otherwise.
    auto view = lockScreenView();
    if (chargingViewController_ || !chargingIsOnExternalPower() || !view || view->currentPage() != HTLockScreenPageLock ||
        !_shouldShowChargingText())
        return;
    _addBatteryChargingViewAndShowBattery(false);
    _updateDateTimerStatusBarAndLockSlider();
    if (!chargingViewController_)
        return;
    chargingViewController_->showChargeLevelWithBatteryVisible(false);
    if (auto charging = chargingViewController_->chargingView())
        charging->setAlpha(_effectiveOpacityForVisibleDateView());
}

void HTLockScreenViewController::_updateBatteryChargingViewAnimated(bool animated)
{
    if (!chargingIsOnExternalPower()) {
        if (chargingViewController_)
            _cleanupBatteryChargingViewWithAnimationDuration(0);
        return;
    }
    _addBatteryChargingViewAndShowBattery(true);
    if (!chargingViewController_)
        return;
    chargingViewController_->showChargeLevelWithBatteryVisible(true);
    auto charging = chargingViewController_->chargingView();
    if (!charging)
        return;
    charging->setAlpha(0);
    const double duration = animated ? kChargingFadeDuration : 0;
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    std::weak_ptr<PWView> weakCharging = charging;
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [weak] {
            if (auto self = weak.lock())
                self->_fadeViewsForChargingViewVisible(true);
        },
        [duration, weakCharging](bool) {
            PWView::animateWithDurationAnimations(duration, [weakCharging] {
                if (auto shown = weakCharging.lock())
                    shown->setAlpha(1);
            });
        });
}

void HTLockScreenViewController::_fadeViewsForChargingViewVisible(bool visible)
{
    chargingViewControllerVisible_ = visible;
    if (auto view = lockScreenView()) {
        view->setModalAlertHiddenForRequester(visible, kChargingHidingRequester);
        view->setTopBottomGrabbersHiddenForRequester(visible, kChargingHidingRequester);
        view->setNotificationsHiddenForRequester(visible, kChargingHidingRequester);
        view->setLockContentOverlaysHiddenForRequester(visible, kChargingHidingRequester);
        view->setSlideToUnlockHiddenForRequester(visible, kChargingHidingRequester);
        view->setStatusTextHiddenForRequester(visible, kChargingHidingRequester);
        view->setCameraGrabberHiddenForRequester(visible, kChargingHidingRequester);
        view->setBottomLeftGrabberHiddenForRequester(visible, kChargingHidingRequester);
        view->setMediaControlsHiddenForRequester(visible, kChargingHidingRequester);
        view->setPluginViewHiddenForRequester(visible, kChargingHidingRequester);
        view->setLogoutButtonHiddenForRequester(visible, kChargingHidingRequester);
        view->setDeviceInformationTextHiddenForRequester(visible, kChargingHidingRequester);
    }
    _updateDateTimerStatusBarAndLockSlider();
}

void HTLockScreenViewController::_cleanupBatteryChargingViewWithAnimationDuration(double duration)
{
    if (chargingViewController_)
        chargingViewController_->prepareForDismissal();
    _removeBatteryChargingView();
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    PWView::animateWithDurationAnimations(duration, [weak] {
        if (auto self = weak.lock())
            self->_fadeViewsForChargingViewVisible(false);
    });
}

void HTLockScreenViewController::chargingViewControllerFadedOutContent(HTLockScreenBatteryChargingViewController&)
{
    _cleanupBatteryChargingViewWithAnimationDuration(kChargingFadeDuration);
}
