#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "core/HTDeviceClass.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUINotifications.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "alerts/HTAlertItemsController.h"
#include "compositing/LYMediaTimingFunction.h"
#include "controlcenter/HTControlCenterController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWKeyboard.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kPagesModalAlertCancelationReason = "HTDisablePlinthCancelationForModalAlertReason";
constexpr const char* kPagesWallpaperTransitionRequester = "WallpaperTransition";
constexpr double kPagesPasscodePageIdleInterval = 20;
constexpr double kPagesPluginIdleInterval = 25;

// How far the last scroll had gone towards the passcode page; one for the process.
double pagesLastScrollPercentage = 0;
const FNProcessStateReset kPagesResetLastScrollPercentage([] { pagesLastScrollPercentage = 0; });

std::shared_ptr<HTLockScreenSettings> pagesLockScreenSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings();
}

} // namespace

void HTLockScreenViewController::_postPasscodeLockNotification(HTLockScreenPage page)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        page == HTLockScreenPagePasscode ? HTLockScreenEnterPasscodeUINotification : HTLockScreenExitPasscodeUINotification);
}

// Whatever unlocks (a passcode, a finger, a cover, another party), the field gives the keyboard
// up first, so no keyboard is left over the application or home screen the unlock shows.
void HTLockScreenViewController::prepareForUIUnlock()
{
    if (auto view = lockScreenView())
        if (auto passcode = view->passcodeView())
            HTUIPasscodeLockViewResignFirstResponder(passcode);
    HTLockScreenViewControllerBase::prepareForUIUnlock();
}

void HTLockScreenViewController::lockScreenViewWillScrollToPage(HTLockScreenView&, HTLockScreenPage page)
{
    if (page == HTLockScreenPagePasscode && modalAlertController_->currentAlertItem())
        HTUIBiometricEventMonitor::sharedInstance()->setMatchingCancelationDisabledRequester(true,
                                                                                            kPagesModalAlertCancelationReason);
}

void HTLockScreenViewController::lockScreenViewDidScrollToPage(HTLockScreenView& view, HTLockScreenPage page)
{
    _postPasscodeLockNotification(page);
    auto deviceLock = HTDeviceLockController::sharedController();
    if (page == HTLockScreenPagePasscode) {
        passcodeLockVisible_ = true;
        // A video chat alone keeps the passcode withheld, but the call screen shows no video chat:
        // with no call of its own to go back to, the slide asks for the passcode as it does otherwise.
        if (deviceLock->isPasscodeLocked() && isHidingPasscodeWhileInCall_ && !_hasCallToReturnTo())
            setForcesPasscodeViewDuringCall(true);
        // A keyboard left up by another field goes before the passcode field takes it.
        if (auto passcode = view.passcodeView()) {
            if (!HTUIPasscodeLockViewIsFirstResponder(passcode) && PWKeyboardIsOrderedIn())
                PWKeyboardOrderOutAutomatic();
            HTUIPasscodeLockViewBecomeFirstResponder(passcode);
        }
        // Without a passcode the page is the end of the slide: the lock's owner finishes the unlock.
        auto manager = HTLockScreenManager::sharedInstanceIfExists();
        if (!deviceLock->isPasscodeLocked() && manager && manager->isUILocked()) {
            // A call that ended under the lock (a restore ends every call) leaves nothing to go back to.
            if (std::exchange(nextUnlockShouldReturnToCall_, false) && _hasCallToReturnTo())
                HTInCallAlertManager::sharedInstance()->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(true, true);
            else if (auto owner = delegate())
                owner->startUIUnlockFromSourceWithOptions(8, FNValue());
        } else if (deviceLock->isPasscodeLocked() && isHidingPasscodeWhileInCall_) {
            // No passcode view during the call: the slide goes back to the call screen.
            HTInCallAlertManager::sharedInstance()->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(false, true);
        }
        // Bulletins arriving behind the passcode page are missed, not seen.
        if (notificationListController_)
            notificationListController_->setIsOnscreen(false);
        if (deviceLock->isBlocked()) {
            if (emergencyCallController_)
                _adjustIdleTimerForEmergencyDialerActive(true);
        } else {
            // The user is answering the device: what sounds or covers the screen for a bulletin stops.
            if (auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
                sounds->killSounds();
            _dismissFullscreenBulletinAlertAnimated(false);
        }
        _setHintManagerEnabledIfPossible(false);
        _setFlickerGestureDisabledForRequester(true, "passcodePage");
        if (HTLockScreenManager::sharedInstance()->isInLostMode())
            _setFlickerGestureDisabledForRequester(true, "HTLostMode");
        return;
    }
    if (auto passcode = view.passcodeView()) {
        passcode->reset();
        HTUIPasscodeLockViewResignFirstResponder(passcode);
    }
    // Whatever waited for the passcode was given up.
    passcodeLockVisible_ = false;
    setCustomLockScreenActionContext(nullptr);
    if (notificationListController_) {
        notificationListController_->setLockScreenActionContext(nullptr);
        notificationListController_->setIsOnscreen(true);
    }
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
        centre->invalidateLockScreenActionContext();
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        banners->invalidateLockScreenActionContext();
    if (deviceLock->isBlocked() && emergencyCallController_)
        _adjustIdleTimerForEmergencyDialerActive(false);
    _setHintManagerEnabledIfPossible(true);
    _setFlickerGestureDisabledForRequester(false, "passcodePage");
    _evaluateLockUIForActiveCalls();
    _addRemoveOrChangePasscodeViewIfNecessary();
    if (auto item = modalAlertController_->currentAlertItem(); item && modalAlertController_->isCurrentAlertItemOrphaned())
        HTAlertItemsController::sharedInstance()->deactivateAlertItemReasonAnimated(item, 5, false);
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingCancelationDisabledRequester(false,
                                                                                        kPagesModalAlertCancelationReason);
}

void HTLockScreenViewController::lockScreenViewDidScrollWithNewScrollPercentageTracking(double percentage, bool tracking)
{
    _adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(percentage, tracking);
    auto settings = pagesLockScreenSettings();
    const double threshold = HTDeviceIsTablet() ? settings->unlockSlideForIdleTimerDisabledPercentageSlabra()
                                                : settings->unlockSlideForIdleTimerDisabledPercentage();
    auto view = lockScreenView();
    // Only a finger's slide holds the idle timer; a page change made by the shell does not.
    if (view && view->scrollView()->isDragging() && pagesLastScrollPercentage < threshold && threshold < percentage)
        _disableIdleTimer(true);
    pagesLastScrollPercentage = percentage;
}

void HTLockScreenViewController::_adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(double percentage,
                                                                                                     bool tracking)
{
    if (tracking) {
        auto deviceLock = HTDeviceLockController::sharedController();
        auto view = lockScreenView();
        const bool hasPasscodeView = (view && view->passcodeView()) || isHidingPasscodeViewDuringCall();
        // A call in front keeps its wallpaper while the phone plug-in shows over the lock screen.
        const auto front = HTWorkspaceFrontmostApplication();
        const bool phoneInFront = front && front->behavesLikePhone() && pluginController_ && pluginController_->isPhonePluginVisible();
        suppressWallpaperAlphaChangeOnScroll_ =
            deviceLock->isBlocked() || (hasPasscodeView && deviceLock->isPasscodeLockedCached()) || phoneInFront;
    }
    if (suppressWallpaperAlphaChangeOnScroll_)
        return;
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper)
        return;
    wallpaper->setLockscreenOnlyWallpaperAlpha(1 - percentage * (1 - pagesLockScreenSettings()->unlockSwipeWallpaperAlpha()));
}

void HTLockScreenViewController::lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
    double, double velocity, double target)
{
    // Only a slide that settles on the passcode side fades the wallpaper out, once.
    if (suppressWallpaperAlphaChangeOnScroll_ || std::fabs(target - 1) >= FLT_EPSILON)
        return;
    suppressWallpaperAlphaChangeOnScroll_ = true;
    auto timing = velocity > 1 ? LYMediaTimingFunction::functionWithControlPoints(1 / velocity, 1, 1, 1)
                               : LYMediaTimingFunction::functionWithControlPoints(1, velocity, 1, 1);
    if (!currentLockScreenActionContext()) {
        // The unlock lands in the plug-in's application when it names one, else on what is in front.
        const auto plugin = activeLockScreenPluginController();
        const auto unlockTo = plugin ? plugin->bundleIDForUnlock() : std::nullopt;
        bool translucent = false;
        if (unlockTo) {
            const auto destination = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*unlockTo);
            translucent = destination && destination->isTranslucent();
        } else {
            const auto front = HTWorkspaceFrontmostApplication();
            translucent = !front || front->isTranslucent();
        }
        if (translucent) {
            auto view = lockScreenView();
            if (view)
                view->setScrollViewInteractionDisabledForRequester(true, kPagesWallpaperTransitionRequester);
            std::weak_ptr<HTLockScreenView> weakView = view;
            _transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
                timing, false, [weakView] {
                    if (auto shown = weakView.lock())
                        shown->setScrollViewInteractionDisabledForRequester(false, kPagesWallpaperTransitionRequester);
                });
            return;
        }
    }
    auto settings = pagesLockScreenSettings()->unlockWallpaperOutSettings()->GWAnimationSettings();
    auto factory = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(settings->duration(), settings->delay(), timing);
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [] {
            if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
                wallpaper->setLockscreenOnlyWallpaperAlpha(0);
        },
        nullptr);
}

void HTLockScreenViewController::lockScreenViewDidEndScrollingOnPage(HTLockScreenView&, HTLockScreenPage page)
{
    if (notificationListController_)
        notificationListController_->lockScreenViewDidEndScrollingOnPage(page);
    double duration = kPagesPasscodePageIdleInterval;
    if (page != HTLockScreenPagePasscode)
        duration = isLockScreenPluginViewVisible() ? kPagesPluginIdleInterval : HTBacklightController::defaultLockScreenDimInterval();
    if (_disableIdleTimer(false))
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetLockScreenIdleTimerWithDuration(duration);
}

bool HTLockScreenViewController::isLockScreenVisible() const
{
    auto view = lockScreenView();
    return view && view->window() && view->currentPage() == HTLockScreenPageLock;
}

bool HTLockScreenViewController::allowSystemGestureAtLocation(FNPoint location) const
{
    auto view = lockScreenView();
    const auto& camera = view ? view->cameraGrabberView() : nullptr;
    const auto& bottomLeft = view ? view->bottomLeftGrabberView() : nullptr;
    const bool cameraShown = camera && camera->window();
    const bool bottomLeftShown = bottomLeft && bottomLeft->window();
    if (!cameraShown && !bottomLeftShown)
        return HTLockScreenViewControllerBase::allowSystemGestureAtLocation(location);
    // An edge gesture is recognised a little above where the finger sets down.
    const double height = view->frame().size.height;
    const FNPoint point{location.x, std::min(location.y + height * 0.5, height - 1)};
    // The bottom-left grabber by its own bounds, the camera's by its widened hit area.
    if (bottomLeftShown && bottomLeft->PWView::pointInsideWithEvent(bottomLeft->convertPointFromView(point, view.get()), nullptr))
        return false;
    if (cameraShown && camera->pointInsideWithEvent(camera->convertPointFromView(point, view.get()), nullptr))
        return false;
    return true;
}

void HTLockScreenViewController::_setHintManagerEnabledIfPossibleRemovingLockScreenView(bool enable, bool removing)
{
    auto view = lockScreenView();
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    const bool lostMode = manager && manager->isInLostMode();
    if (!enable || !view || lostMode) {
        if (removing)
            hintManager_->setLockScreenView(nullptr);
        else
            hintManager_->setGestureHandlingEnabled(false);
        return;
    }
    // With nothing the touches could bring out, the manager keeps what it has.
    const std::shared_ptr<HTCoordinatedPresenting> candidates[] = {
        HTNotificationCenterController::sharedInstanceIfExists(), HTControlCenterController::sharedInstanceIfExists(),
        lockScreenCameraController(), lockScreenBottomLeftAppController(), view};
    if (std::none_of(std::begin(candidates), std::end(candidates), [&](const auto& candidate) {
            return candidate && isPresentationEnabledForPresentingControllerLocationInWindow(*candidate, FNPoint{0, 0});
        }))
        return;
    if (hintManager_->lockScreenView() == view)
        hintManager_->setGestureHandlingEnabled(true);
    else
        hintManager_->setLockScreenView(view);
}

void HTLockScreenViewController::shakeSlideToUnlockTextWithCustomText(const std::string& text)
{
    auto view = lockScreenView();
    if (!view || view->currentPage() != HTLockScreenPageLock)
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBiometricEventTimestampNotificationTryAgain);
    view->shakeSlideToUnlockTextWithCustomText(text);
}

bool HTLockScreenViewController::shouldShowSlideToUnlockTextImmediately() const
{
    // A plug-in that will not unlock by a finger leaves only the slide: show its text at once.
    if (auto plugin = activeLockScreenPluginController(); plugin && !plugin->wantsPlinthAutoUnlock())
        return true;
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isInLostMode();
}
