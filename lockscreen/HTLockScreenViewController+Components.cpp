#include "lockscreen/HTLockScreenViewController.h"

#include "controlcenter/HTControlCenterController.h"
#include "core/HTNotifications.h"
#include "core/Hearth.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "login/HTLockScreenUserPictureViewController.h"
#include "login/HTUserSessionController.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"

#include "device/HTBacklightController.h"
#include "device/HTDateTimeController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "hearthuiservices/HTUIVibrantButton.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "lockscreen/HTLockScreenDeviceInformationTextView.h"
#include "lockscreen/HTLockScreenDeviceInformationTextViewController.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockScreenStatusTextViewController.h"
#include "lockscreen/HTLockScreenStewardViewController.h"
#include "lockscreen/HTLockScreenTimerView.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <utility>
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

constexpr int kComponentsLockVariant = 0;
// The lock screen's look of the system media controls.
constexpr long kComponentsMediaControlsStyle = 2;
constexpr const char* kComponentsScrollingIdleReason = "HTLockScreenViewControllerDidBeginScrolling";

// Whether lock-screen scrolling holds the idle timer off; one flag for the process.
bool componentsScrollingDisabledIdleTimer = false;
const FNProcessStateReset kComponentsResetScrollingFlag([] { componentsScrollingDisabledIdleTimer = false; });

} // namespace

std::shared_ptr<HTLockScreenViewController> HTLockScreenViewController::make()
{
    auto controller = std::make_shared<HTLockScreenViewController>();
    controller->_finishCreation();
    return controller;
}

namespace {

// The centre pulled over the lock screen carries the lock screen's own top grabber at the foot of its
// sheet, and hands it back when it has gone.
void lendTopGrabberToNotificationCenter(const std::shared_ptr<HTLockScreenView>& view)
{
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    if (!centre || !view || !view->window() || !view->topGrabberView())
        return;
    std::weak_ptr<HTLockScreenView> weakView = view;
    std::weak_ptr<HTNotificationCenterController> weakCentre = centre;
    centre->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
        view->topGrabberView(),
        [] {
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetLockScreenIdleTimerWithDuration(HTBacklightController::defaultLockScreenDimIntervalWhenNotificationsPresent());
        },
        [weakView](bool hidden) {
            if (auto lent = weakView.lock())
                lent->setTopGrabberHiddenForRequester(hidden, "NotificationCenterController");
        },
        [weakCentre](const std::shared_ptr<HTChevronView>&) {
            if (auto owner = weakCentre.lock())
                owner->unregisterSharedGrabberView();
        });
}

} // namespace

void HTLockScreenViewController::_finishCreation()
{
    auto self = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    timerViewController_ = HTLockScreenTimerViewController::make();
    timerViewController_->setDelegate(self);
    modalAlertController_ = std::make_shared<HTLockScreenModalAlertViewController>();
    hintManager_ = HTLockScreenHintManager::make();
    std::weak_ptr<HTLockScreenViewController> weak = self;
    // A passcode set, changed or removed while locked, or a new passcode policy (which may ask
    // for another kind of passcode), changes the passcode view in place.
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForNames(
        {HTDevicePasscodeLockStateDidChangeNotification, HTPasscodePolicyChangedNotification}, nullptr, nullptr,
        [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->_passcodeStateChanged();
        }));
    _startObservingPowerStatus();
    _startObservingMediaControls();
    _startObservingCalls();
    _startObservingDisplayEvents();
    _startObservingSteward();
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->addObserverForVariant(self, kComponentsLockVariant);
    _makeSlideUpControllers();
    pluginController_ = std::make_shared<HTLockScreenPluginController>(self);
    pluginController_->setDelegate(self);
}

HTLockScreenViewController::~HTLockScreenViewController()
{
    observations_.clear();
    if (statusBarAssertion_)
        statusBarAssertion_->invalidate();
}

std::shared_ptr<HTLockScreenView> HTLockScreenViewController::_lockScreenViewCreatingIfNecessary()
{
    view();
    return lockScreenView();
}

std::shared_ptr<HTAlertView> HTLockScreenViewController::alertDisplayViewWithSize(FNSize size)
{
    auto view = _lockScreenViewCreatingIfNecessary();
    view->setFrame(FNRect::make(0, 0, size.width, size.height));
    view->layoutIfNeeded();
    view->scrollToPageAnimated(isPasscodeLockVisible() ? HTLockScreenPagePasscode : HTLockScreenPageLock, false);
    return view;
}

void HTLockScreenViewController::loadView()
{
    auto view = HTLockScreenView::withFrame(FNRect::make(0, 0, 0, 0));
    view->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    setDisplay(view);
    setView(view);
    hintManager_->setLockScreenView(view);
    if (!inScreenOffMode_)
        view->startAnimating();
    _prepareWallpaperForLockedMode();
    _addRemoveOrChangePasscodeViewIfNecessary();
    timerViewController_->setEnabled(!inScreenOffMode_);
    _addTimerViewIfNecessary();
    _addDateView();
    _addStatusTextView();
    _addNotificationList();
    _setNowPlayingControllerEnabled(true);
    _updateLegibility();
    _attachSlideUpControllersToLockScreenView(view);
    _addLogoutControllerIfNecessary();
    _addDeviceInformationTextView();
    _addMediaControls();
    auto hearth = Hearth::sharedApplicationIfExists();
    auto sessions = hearth ? hearth->userSessionController() : nullptr;
    // A device for several users shows whose it is now, under every other overlay.
    if (sessions && sessions->isMultiUserSupported() && !sessions->isLoginSession() && !userPictureOverlayContext_) {
        constexpr std::uint32_t kComponentsUserPicturePriority = 1;
        userPictureOverlayController_ = HTLockScreenUserPictureViewController::make();
        userPictureOverlayContext_ = std::make_shared<HTLockOverlayContext>(userPictureOverlayController_, kComponentsUserPicturePriority);
        addOverlayTransitionIfNecessaryAnimatedCompletion(userPictureOverlayContext_, true, false, nullptr);
    }
    _addOrRemoveStewardBackgroundIfNecessary();
}

void HTLockScreenViewController::_addLogoutControllerIfNecessary()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    auto sessions = hearth ? hearth->userSessionController() : nullptr;
    if (sessions && sessions->canLogout())
        _addLogoutController();
}

void HTLockScreenViewController::_addLogoutController()
{
    auto view = lockScreenView();
    if (!view)
        return;
    if (!logoutButtonViewController_) {
        logoutButtonViewController_ = std::make_shared<HTLockScreenLogoutButtonViewController>();
        logoutButtonViewController_->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    }
    addChild(logoutButtonViewController_, [&] { view->setLogoutButtonView(logoutButtonViewController_->button()); });
}

void HTLockScreenViewController::_removeLogoutController()
{
    auto view = lockScreenView();
    if (!logoutButtonViewController_ || !logoutButtonViewController_->parentViewController())
        return;
    removeChild(logoutButtonViewController_, [&] {
        if (view)
            view->setLogoutButtonView(nullptr);
    });
}

void HTLockScreenViewController::_addMediaControls()
{
    auto view = lockScreenView();
    if (!view)
        return;
    if (!mediaControlsViewController_)
        mediaControlsViewController_ = std::make_shared<MYUSystemMediaControlsViewController>(kComponentsMediaControlsStyle);
    addChild(mediaControlsViewController_, [&] { view->setMediaControlsView(mediaControlsViewController_->view()); });
}

void HTLockScreenViewController::_removeMediaControls()
{
    auto view = lockScreenView();
    if (!mediaControlsViewController_ || !mediaControlsViewController_->parentViewController())
        return;
    removeChild(mediaControlsViewController_, [&] {
        if (view)
            view->setMediaControlsView(nullptr);
    });
}

void HTLockScreenViewController::logoutButtonViewControllerButtonPressed(HTLockScreenLogoutButtonViewController&)
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        if (auto sessions = hearth->userSessionController())
            sessions->logout();
}

void HTLockScreenViewController::viewDidLayoutSubviews()
{
    HTLockScreenViewControllerBase::viewDidLayoutSubviews();
    auto view = lockScreenView();
    if (!view)
        return;
    if (_makeCameraSlideUpControllerIfPossible())
        _attachSlideUpController(cameraSlideUpController_, view);
}

void HTLockScreenViewController::_releaseLockScreenView()
{
    releaseViewWhenOffScreen_ = false;
    auto view = lockScreenView();
    if (!view)
        return;
    exitEmergencyDialerAnimated(false);
    _dismissFullscreenBulletinAlertAnimated(false);
    _removeStewardBackground();
    _removeAllOverlays();
    _attachSlideUpControllersToLockScreenView(nullptr);
    hintManager_->setLockScreenView(nullptr);
    view->_endFakeWallpaperBlur();
    view->setDelegate(nullptr);
    _removeDateView();
    _removeStatusTextView();
    _removeNotificationList();
    _removeTimerView();
    timerViewController_->setEnabled(false);
    if (chargingViewController_)
        _cleanupBatteryChargingViewWithAnimationDuration(0);
    _removeModalAlertView();
    view->removeFromSuperview();
    _removeActivePluginView();
    _setNowPlayingControllerEnabled(false);
    _removeDeviceInformationTextView();
    _removeMediaControls();
    _removeLogoutController();
    hasAuthenticatedForNotificationAction_ = false;
    _prepareWallpaperForUnlockedMode();
    setDisplay(nullptr);
    setView(nullptr);
}

void HTLockScreenViewController::displayDidDisappear()
{
    HTLockScreenViewControllerBase::displayDidDisappear();
    _releaseLockScreenViewOnceOffScreen();
}

void HTLockScreenViewController::prepareForExternalUIUnlock()
{
    HTLockScreenViewControllerBase::prepareForExternalUIUnlock();
    if (auto view = lockScreenView())
        if (auto passcode = view->passcodeView())
            HTUIPasscodeLockViewResignFirstResponder(passcode);
    _releaseLockScreenViewOnceOffScreen();
}

void HTLockScreenViewController::_releaseLockScreenViewOnceOffScreen()
{
    // A view still on screen is what the running transition animates: it goes when it has left.
    auto view = lockScreenView();
    if (view && view->window()) {
        releaseViewWhenOffScreen_ = true;
        return;
    }
    _releaseLockScreenView();
}

void HTLockScreenViewController::viewWillAppear(bool animated)
{
    HTLockScreenViewControllerBase::viewWillAppear(animated);
    if (pluginController_)
        pluginController_->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
    _addOrRemoveResetRestoreViewIfNecessary(false);
    // Plug-ins kept through a dismissal or enabled while unlocked show again.
    _resetActivePlugin();
    _attachFlickerWallpaperView();
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    notificationCenterObservations_.clear();
    auto center = FNNotificationCenter::defaultCenter();
    notificationCenterObservations_.push_back(center->addObserverForName(
        HTNotificationCenterControllerWillPresentNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto controller = weak.lock())
                lendTopGrabberToNotificationCenter(controller->lockScreenView());
        }));
    notificationCenterObservations_.push_back(center->addObserverForName(
        HTNotificationCenterControllerDidPresentNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto controller = weak.lock(); controller && controller->notificationListController_)
                controller->notificationListController_->removeItemsForNotificationCenterPresentation();
        }));
}

void HTLockScreenViewController::viewWillDisappear(bool animated)
{
    HTLockScreenViewControllerBase::viewWillDisappear(animated);
    for (const auto& observation : std::exchange(notificationCenterObservations_, {}))
        observation->cancel();
}

void HTLockScreenViewController::viewDidDisappear(bool animated)
{
    HTLockScreenViewControllerBase::viewDidDisappear(animated);
    // A slide cut short by the unlock gives the idle timer back here.
    _disableIdleTimer(false);
    _removeBlockedView(false);
    _removeThermalTrapView(false);
    _removeRestoreView(false);
    _removeModalBannerOverlay(false);
    if (pluginController_) {
        pluginController_->setDelegate(nullptr);
        if (HTLockScreenManager::sharedInstance()->isUILocked())
            pluginController_->handleLockScreenTemporarilyDismissed();
        else
            pluginController_->handleUIUnlock();
    }
    if (std::exchange(releaseViewWhenOffScreen_, false))
        _releaseLockScreenView();
}

// MARK: - Child components

template <typename Child, typename Slot>
void HTLockScreenViewController::addChild(const std::shared_ptr<Child>& child, const Slot& slot)
{
    addChildViewController(child);
    slot();
    child->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

template <typename Child, typename Slot>
void HTLockScreenViewController::removeChild(const std::shared_ptr<Child>& child, const Slot& slot)
{
    child->willMoveToParentViewController(nullptr);
    slot();
    child->removeFromParentViewController();
}

void HTLockScreenViewController::_addDateView()
{
    auto view = lockScreenView();
    if (!view)
        return;
    if (!dateViewController_) {
        dateViewController_ = std::make_shared<HTLockScreenDateViewController>();
        dateViewController_->setLegibilitySettings(_effectiveLegibilitySettings());
    }
    // A showing after a teardown lets the clock update again.
    dateViewController_->setDisablesUpdates(inScreenOffMode_);
    addChild(dateViewController_, [&] { view->setDateView(dateViewController_->dateView()); });
}

void HTLockScreenViewController::_removeDateView()
{
    auto view = lockScreenView();
    if (!view || !dateViewController_ || !dateViewController_->parentViewController())
        return;
    removeChild(dateViewController_, [&] {
        view->setDateView(nullptr);
        dateViewController_->setDisablesUpdates(true);
        dateViewController_->setView(nullptr);
    });
}

void HTLockScreenViewController::_addStatusTextView()
{
    auto view = lockScreenView();
    if (!view)
        return;
    if (!statusTextViewController_)
        statusTextViewController_ = std::make_shared<HTLockScreenStatusTextViewController>();
    addChild(statusTextViewController_, [&] {
        statusTextViewController_->view();
        view->setStatusTextView(statusTextViewController_->statusTextView());
    });
}

void HTLockScreenViewController::_removeStatusTextView()
{
    auto view = lockScreenView();
    if (!view || !statusTextViewController_ || !statusTextViewController_->parentViewController())
        return;
    removeChild(statusTextViewController_, [&] { view->setStatusTextView(nullptr); });
}

void HTLockScreenViewController::_addDeviceInformationTextView()
{
    auto view = lockScreenView();
    if (!view)
        return;
    if (!deviceInformationTextViewController_)
        deviceInformationTextViewController_ = std::make_shared<HTLockScreenDeviceInformationTextViewController>();
    addChild(deviceInformationTextViewController_,
             [&] { view->setDeviceInformationTextView(deviceInformationTextViewController_->deviceInformationTextView()); });
}

void HTLockScreenViewController::_removeDeviceInformationTextView()
{
    auto view = lockScreenView();
    if (!view || !deviceInformationTextViewController_ || !deviceInformationTextViewController_->parentViewController())
        return;
    removeChild(deviceInformationTextViewController_, [&] {
        view->setDeviceInformationTextView(nullptr);
        deviceInformationTextViewController_->setView(nullptr);
    });
}

void HTLockScreenViewController::_addTimerViewIfNecessary()
{
    if (timerViewController_->isTimerActive())
        _addTimerView();
}

void HTLockScreenViewController::_addTimerView()
{
    auto view = lockScreenView();
    if (!view || timerViewController_->parentViewController())
        return;
    addChild(timerViewController_, [&] { view->setTimerView(timerViewController_->timerView()); });
}

void HTLockScreenViewController::_removeTimerView()
{
    auto view = lockScreenView();
    if (!view || !timerViewController_->parentViewController())
        return;
    removeChild(timerViewController_, [&] { view->setTimerView(nullptr); });
}

void HTLockScreenViewController::_addModalAlertView()
{
    auto view = lockScreenView();
    if (!view || modalAlertController_->parentViewController())
        return;
    addChild(modalAlertController_, [&] { view->setModalAlertView(modalAlertController_->view()); });
}

void HTLockScreenViewController::_removeModalAlertView()
{
    auto view = lockScreenView();
    if (!view || !modalAlertController_->parentViewController())
        return;
    removeChild(modalAlertController_, [&] { view->setModalAlertView(nullptr); });
}

// MARK: - Passcode view

void HTLockScreenViewController::_addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(bool canAdd, bool canRemove)
{
    auto view = lockScreenView();
    if (!view)
        return;
    auto deviceLock = HTDeviceLockController::sharedController();
    const int wanted = deviceLock->currentPasscodeStyle();
    auto current = view->passcodeView();
    if (deviceLock->isPasscodeLocked() && canAdd && !isHidingPasscodeViewDuringCall()) {
        if (current && current->style() == wanted)
            return;
        if (current)
            current->setDelegate(nullptr);
        auto passcode = HTUIPasscodeLockViewFactory::passcodeLockViewForStyle(wanted);
        passcode->noteDeviceHasBeenUnlockedOnceSinceBoot(deviceLock->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
        passcode->setDelegate(std::static_pointer_cast<HTLockScreenViewController>(shared_from_this()));
        // A matched finger unlocks the device from here.
        constexpr int kComponentsPasscodeBiometricUnlocks = 2;
        passcode->setBiometricMatchMode(kComponentsPasscodeBiometricUnlocks);
        passcode->setScreenOn(!inScreenOffMode_);
        // A cancel goes back to the lock page.
        passcode->setShowsCancelButton(true);
        view->setPasscodeView(passcode);
        _togglePasscodeEmergencyCallButtonIfNecessary();
        return;
    }
    if (!canRemove)
        return;
    if (current)
        current->setDelegate(nullptr);
    view->setPasscodeView(nullptr);
}

// MARK: - Screen-off mode

void HTLockScreenViewController::setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock)
{
    if (screenOff == inScreenOffMode_)
        return;
    inScreenOffMode_ = screenOff;
    // Entering stopped the orientation events. Lit by anything other than an unlock (a call
    // ending over a screen something else woke), the lock screen takes them back as it leaves,
    // or it and the application it unlocks to stay as they stood when the screen went dark.
    if (!screenOff)
        updateOrientationForUndim();
    HTLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(screenOff, forAutoUnlock);
    _updateMediaControlsForScreenMode();
    timerViewController_->setEnabled(!screenOff);
    if (notificationListController_)
        notificationListController_->setInScreenOffMode(screenOff);
    if (auto view = lockScreenView(); view && view->passcodeView())
        view->passcodeView()->setScreenOn(!screenOff);
    if (stewardController_)
        stewardController_->setInScreenOffMode(screenOff);
    auto view = lockScreenView();
    if (screenOff) {
        exitEmergencyDialerAnimated(false);
        if (view)
            view->stopAnimating();
        if (dateViewController_)
            dateViewController_->setDisablesUpdates(true);
        hasAuthenticatedForNotificationAction_ = false;
        return;
    }
    // A wake fade-in brings the clock back itself once it has run.
    if (!_isFadeInAnimationInProgress() && dateViewController_) {
        if (auto date = dateViewController_->dateViewIfExists())
            date->setDate(HTDateTimeController::sharedInstance()->currentDate());
        dateViewController_->setDisablesUpdates(false);
    }
    if (view)
        view->startAnimating();
    _showChargingTextIfNecessary();
}

// MARK: - Wallpaper and idle timer

void HTLockScreenViewController::_prepareWallpaperForLockedMode()
{
    shouldTransitionFlickerWallpaperToStillWhenPlaybackFinishes_ = false;
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->updateFlickerWallpaperForLockedState();
}

void HTLockScreenViewController::_prepareWallpaperForUnlockedMode()
{
    // A wallpaper still playing finishes first; its end comes back here.
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists(); wallpaper && !wallpaper->updateFlickerWallpaperForUnlockedState())
        shouldTransitionFlickerWallpaperToStillWhenPlaybackFinishes_ = true;
}

bool HTLockScreenViewController::_disableIdleTimer(bool disable)
{
    if (disable == componentsScrollingDisabledIdleTimer)
        return false;
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(disable, kComponentsScrollingIdleReason);
    componentsScrollingDisabledIdleTimer = disable;
    return true;
}

// MARK: - Countdown

void HTLockScreenViewController::timerControllerDidStartTimer(HTLockScreenTimerViewController&)
{
    _addTimerView();
    _updateDateTimerStatusBarAndLockSlider();
}

void HTLockScreenViewController::timerControllerDidStopTimer(HTLockScreenTimerViewController&)
{
    _removeTimerView();
    _updateDateTimerStatusBarAndLockSlider();
}

bool HTLockScreenViewController::suppressesNotificationCenter() const
{
    const auto plugin = activeLockScreenPluginController();
    return plugin && !plugin->allowsNotificationCenter();
}

bool HTLockScreenViewController::suppressesControlCenter() const
{
    const auto plugin = activeLockScreenPluginController();
    return plugin && !plugin->allowsControlCenter();
}

bool HTLockScreenViewController::isSystemGesturePermittedForPresentingController(const FNObject* controller) const
{
    // In front, the lock screen brings both centres out through its own hint gestures.
    if (!controller || HTWorkspaceActiveAlert().get() != this)
        return true;
    const auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    const auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    return controller != static_cast<const FNObject*>(notificationCenter.get()) &&
           controller != static_cast<const FNObject*>(controlCenter.get());
}
