#include "core/HTScreenTimeTrackingController.h"

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "device/HTBacklightController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceHome.h"

#include "aggregation/AGClient.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFScreenTime.h"

#include <array>
#include <functional>

namespace {

constexpr double kScreenTimeShortestMeasuredStay = 0.1;
constexpr const char* kScreenTimeCameraIdentifier = "com.varnel.camera";

bool screenTimeIsLockScreen(const std::shared_ptr<HTAlert>& alert)
{
    return std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(alert) != nullptr;
}

// An incoming call or video-call invitation waiting for an answer.
bool screenTimeCallIsRinging()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return (telephony && telephony->incomingCallExists()) || HTConferenceManager::sharedInstance()->vistelInvitationExists();
}

// The lock screen shows the navigation plug-in.
bool screenTimeLockScreenNavigationIsActive()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewControllerIfExists()) : nullptr;
    auto plugins = lockScreen ? lockScreen->pluginController() : nullptr;
    return plugins && plugins->activePluginBundleName() == "MapsLockScreen";
}

} // namespace

std::shared_ptr<HTScreenTimeTrackingController>
HTScreenTimeTrackingController::make(const std::shared_ptr<HTAlertManager>& alertManager)
{
    auto controller = std::make_shared<HTScreenTimeTrackingController>(alertManager);
    controller->_startObserving();
    return controller;
}

HTScreenTimeTrackingController::HTScreenTimeTrackingController(const std::shared_ptr<HTAlertManager>& alertManager)
    : thisCategoryStartTime_(AGMonotonicTimeGetCurrent()),
      lastCategoryChangeTime_(FNClock::current().now().timeIntervalSinceReferenceDate),
      alertManager_(alertManager)
{
}

HTScreenTimeTrackingController::~HTScreenTimeTrackingController()
{
    // The alert manager holds its observers weakly and drops this one by itself.
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        controlCenter->removeObserver(this);
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

void HTScreenTimeTrackingController::_startObserving()
{
    auto me = std::static_pointer_cast<HTScreenTimeTrackingController>(shared_from_this());
    if (auto manager = alertManager_.lock())
        manager->addObserver(me);

    auto center = FNNotificationCenter::defaultCenter();
    const std::weak_ptr<FNObject> owner = me;
    auto observe = [&](const char* name, std::function<void(HTScreenTimeTrackingController&, const FNNotification&)> handle) {
        center->addObserverForName(owner, name, nullptr, nullptr, [weakSelf = std::weak_ptr(me), handle](const auto& notification) {
            if (auto self = weakSelf.lock())
                handle(*self, *notification);
        });
    };
    auto set = [](int category) {
        return [category](HTScreenTimeTrackingController& self, const FNNotification&) { self._setActiveCategory(category); };
    };
    auto reset = [](HTScreenTimeTrackingController& self, const FNNotification&) { self._resetCategoryForCurrentContext(); };

    observe(HTLockScreenUIDidLockNotification, set(HTFScreenTimeCategoryScreenOff));
    observe(HTLockScreenUIRelockedNotification, set(HTFScreenTimeCategoryScreenOff));
    observe(HTLockScreenUndimmedNotification,
            [](HTScreenTimeTrackingController& self, const FNNotification&) { self._resetCategoryForContext(ContextLockScreen); });
    observe(HTAppWillBecomeForeground,
            [](HTScreenTimeTrackingController& self, const FNNotification& n) { self._noteAppWillBecomeFrontmost(n.object()); });
    observe(HTAppDidBecomeForeground,
            [](HTScreenTimeTrackingController& self, const FNNotification& n) { self._noteAppDidBecomeFrontmost(n.object()); });
    observe(HTHomescreenIconsDidAppearNotification, set(HTFScreenTimeCategoryHomeScreen));
    observe(HTAssistantVisibilityDidChangeNotification,
            [](HTScreenTimeTrackingController& self, const FNNotification&) { self._noteVesperVisibilityChanged(); });
    observe(HTUIAppSwitcherRevealedNotification, set(HTFScreenTimeCategoryAppSwitcher));
    observe(HTSearchControllerVisibilityDidChange, [](HTScreenTimeTrackingController& self, const FNNotification& n) {
        self._noteSearchVisibilityDidChange(n.userInfo());
    });
    observe(HTNotificationCenterTodayWillAppearNotification, set(HTFScreenTimeCategoryNotificationCenterToday));
    observe(HTNotificationCenterNotificationsWillAppearNotification, set(HTFScreenTimeCategoryNotificationCenterAll));
    observe(HTNotificationCenterControllerWillDismissNotification, reset);
    observe(HTLockScreenEnterPasscodeUINotification, set(HTFScreenTimeCategoryLockScreenPasscode));
    observe(HTLockScreenExitPasscodeUINotification, reset);
    observe(HTControlCenterControlDidActivateNotification, [](HTScreenTimeTrackingController& self, const FNNotification& n) {
        self._noteControlCenterControlDidChange(n.userInfo(), true);
    });
    observe(HTControlCenterControlDidDeactivateNotification, [](HTScreenTimeTrackingController& self, const FNNotification& n) {
        self._noteControlCenterControlDidChange(n.userInfo(), false);
    });
    observe(HTLockScreenViewControllerMediaControlsDidShowNotification,
            [](HTScreenTimeTrackingController& self, const FNNotification&) { self._noteMediaControlsDidAppear(); });
    observe(HTLockScreenViewControllerMediaControlsDidHideNotification,
            [](HTScreenTimeTrackingController& self, const FNNotification&) { self._noteMediaControlsDidDisappear(); });
    observe(HTBacklightWillTurnOnWhileUILockedNotification,
            [](HTScreenTimeTrackingController& self, const FNNotification& n) { self._noteBacklightDidTurnOn(n.userInfo()); });
    observe(HTSignificantTimeChangedNotification,
            [](HTScreenTimeTrackingController& self, const FNNotification& n) { self._noteSignificantTimeChanged(n.userInfo()); });

    // The control centre may not exist yet while the workspace is being made.
    FNQueue::main()->async([weakSelf = std::weak_ptr(me)] {
        if (auto self = weakSelf.lock())
            HTControlCenterController::sharedInstance()->addObserver(self);
    });
}

// MARK: - Categories

void HTScreenTimeTrackingController::_setActiveCategory(int category)
{
    if (category == activeCategory_)
        return;
    const double now = FNClock::current().now().timeIntervalSinceReferenceDate;
    // Faster changes are followed but not measured.
    if (now - lastCategoryChangeTime_ > kScreenTimeShortestMeasuredStay) {
        const std::string context = _nameForCurrentContext();
        if (auto name = HTFScreenTimeNameForCategory(activeCategory_))
            AGPushTimeIntervalForDistributionKeySinceStartTime(
                FNFormat("com.varnel.hearth.%@.screenOnTime", FNFormat(*name, context)), thisCategoryStartTime_);
        // Media controls are an entry of their own only over the plain lock screen.
        const bool counts = category != HTFScreenTimeCategoryLockScreenMediaControls ||
                            activeCategory_ == HTFScreenTimeCategoryLockScreen;
        if (auto name = HTFScreenTimeNameForCategory(category); counts && name)
            AGClientAddValueForScalarKey(FNFormat("com.varnel.hearth.%@.activationCount", FNFormat(*name, context)), 1);
    }
    HTFScreenTimePostExternalChangeNotification(category);
    previousCategory_ = std::exchange(activeCategory_, category);
    thisCategoryStartTime_ = AGMonotonicTimeGetCurrent();
    lastCategoryChangeTime_ = now;
}

void HTScreenTimeTrackingController::_resetCategoryForContext(int context)
{
    switch (context) {
    case ContextHomeScreen:
        _setActiveCategory(HTFScreenTimeCategoryHomeScreen);
        return;
    case ContextApp:
        _setActiveCategory(HTFScreenTimeCategoryApplication);
        return;
    case ContextLockScreen: {
        if (screenTimeLockScreenNavigationIsActive()) {
            _setActiveCategory(HTFScreenTimeCategoryLockScreenNavigation);
            return;
        }
        auto manager = alertManager_.lock();
        auto lockScreen = std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(manager ? manager->activeAlert() : nullptr);
        if (lockScreen && lockScreen->isShowingMediaControls())
            _setActiveCategory(HTFScreenTimeCategoryLockScreenMediaControls);
        else if (lockScreen && lockScreen->isHidingPasscodeViewDuringCall())
            _setActiveCategory(HTFScreenTimeCategoryCall);
        else
            _setActiveCategory(HTFScreenTimeCategoryLockScreen);
        return;
    }
    default:
        _setActiveCategory(HTFScreenTimeCategoryAlert);
        return;
    }
}

int HTScreenTimeTrackingController::_activeContext() const
{
    auto manager = alertManager_.lock();
    if (auto alert = manager ? manager->activeAlert() : nullptr)
        return screenTimeIsLockScreen(alert) ? ContextLockScreen : ContextOther;
    return HTWorkspaceHasForegroundApplicationScenes() ? ContextApp : ContextHomeScreen;
}

std::string HTScreenTimeTrackingController::_nameForCurrentContext() const
{
    static constexpr std::array<const char*, 4> kNames{"other", "homescreen", "app", "lockscreen"};
    return kNames[static_cast<std::size_t>(_activeContext())];
}

// MARK: - Events

void HTScreenTimeTrackingController::alertManagerDidActivateAlertOverAlerts(HTAlertManager&,
                                                                            const std::shared_ptr<HTAlert>& alert,
                                                                            const std::vector<std::shared_ptr<HTAlert>>& covered)
{
    if (screenTimeIsLockScreen(alert)) {
        _resetCategoryForContext(ContextLockScreen);
        return;
    }
    const bool callOverLockScreen = alert && alert->isFullscreenPluginAlert() && screenTimeCallIsRinging() &&
                                    !covered.empty() && screenTimeIsLockScreen(covered.front());
    _setActiveCategory(callOverLockScreen ? HTFScreenTimeCategoryCall : HTFScreenTimeCategoryAlert);
}

void HTScreenTimeTrackingController::controlCenterWillPresent()
{
    _setActiveCategory(HTFScreenTimeCategoryControlCenter);
}

void HTScreenTimeTrackingController::controlCenterDidDismiss()
{
    _resetCategoryForCurrentContext();
}

void HTScreenTimeTrackingController::_noteAppWillBecomeFrontmost(const FNObjectRef& object)
{
    auto application = std::dynamic_pointer_cast<HTApplication>(object);
    if (!application || application->bundleIdentifier() != kScreenTimeCameraIdentifier)
        return;
    lastCameraActivationWasForBottomCorner_ =
        application->flagForActivationSetting(HTActivationSettingFromLocked) == GWSettingFlagYes;
}

void HTScreenTimeTrackingController::_noteAppDidBecomeFrontmost(const FNObjectRef& object)
{
    auto application = std::dynamic_pointer_cast<HTApplication>(object);
    if (!application)
        _setActiveCategory(HTFScreenTimeCategoryHomeScreen);
    else if (application->bundleIdentifier() == kScreenTimeCameraIdentifier && lastCameraActivationWasForBottomCorner_)
        _setActiveCategory(HTFScreenTimeCategoryCameraFromLockScreen);
    else
        _setActiveCategory(HTFScreenTimeCategoryApplication);
}

void HTScreenTimeTrackingController::_noteVesperVisibilityChanged()
{
    if (HTAssistantController::isAssistantVisible() && activeCategory_ == HTFScreenTimeCategoryLockScreen)
        _setActiveCategory(HTFScreenTimeCategoryAssistantOverLockScreen);
    else if (activeCategory_ == HTFScreenTimeCategoryAssistantOverLockScreen)
        _resetCategoryForCurrentContext();
}

void HTScreenTimeTrackingController::_noteSearchVisibilityDidChange(const FNValue& userInfo)
{
    if (userInfo[HTSearchControllerVisibleKey].boolValue())
        _setActiveCategory(HTFScreenTimeCategorySearch);
    else
        _resetCategoryForCurrentContext();
}

void HTScreenTimeTrackingController::_noteMediaControlsDidAppear()
{
    if (activeCategory_ != HTFScreenTimeCategoryLockScreenNavigation)
        _setActiveCategory(HTFScreenTimeCategoryLockScreenMediaControls);
}

void HTScreenTimeTrackingController::_noteMediaControlsDidDisappear()
{
    if (activeCategory_ == HTFScreenTimeCategoryLockScreenMediaControls)
        _resetCategoryForCurrentContext();
}

void HTScreenTimeTrackingController::_noteBacklightDidTurnOn(const FNValue& userInfo)
{
    const char* reason = nullptr;
    switch (userInfo[HTBacklightChangeSourceKey].integerValue(-1)) {
    case 1:
    case 2:
    case 4:
        reason = "user";
        break;
    case 9:
        reason = "scheduled";
        break;
    case 10:
        reason = "push";
        break;
    case 0:
        if (screenTimeCallIsRinging())
            reason = "phone";
        else if (screenTimeLockScreenNavigationIsActive())
            reason = "navigation";
        break;
    default:
        break;
    }
    if (reason)
        AGClientAddValueForScalarKey(FNFormat("com.varnel.hearth.lockscreen.%@.wakeCount", reason), 1);
}

void HTScreenTimeTrackingController::_noteControlCenterControlDidChange(const FNValue& userInfo, bool activated)
{
    const std::string control = userInfo[HTControlCenterControlName].stringValue();
    if (control.empty() || (!activated && (control == "brightness" || control == "flashlight")))
        return;
    AGClientAddValueForScalarKey(
        FNFormat("com.varnel.hearth.%@.controlcenter.%@.activationCount", _nameForCurrentContext(), control), 1);
}

void HTScreenTimeTrackingController::_noteSignificantTimeChanged(const FNValue& userInfo)
{
    if (userInfo[HTSignificantTimeChangeWasMidnight].boolValue())
        AGClientSetValueForDistributionKey(HTWorkspaceAutoLockTime(), "com.varnel.hearth.auto-lock");
}
