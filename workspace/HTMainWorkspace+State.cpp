/*
 * Keeps the workspace's longer-lived state in step with the rest of the shell: whether split
 * screen is enabled, which applications wait for a relaunch, which were in front when display
 * secure mode began, and who receives the main display's events. _observeState connects
 * notifications and a default to small handlers that store the new value and then act on it.
 * Memory pressure stops the relaunch timer but keeps the list, and relief starts it again. The
 * event focus and status bar methods instead work out their answer from what is showing when they
 * are called.
 */
#include "workspace/HTMainWorkspace.h"
#include "services/HTSheetController.h"

#include "applications/HTApplication.h"
#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "core/HTPlatformController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "foundation/FNQueue.h"
#include "alerts/HTAlert.h"
#include "alerts/HTMiniAlertController.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "switcher/HTCommandTabController.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSEventFocusManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHProcessState.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTExtensionPointHandler.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <unistd.h>

namespace {

constexpr const char* kMultitaskingAllowed = "MNFeatureMultitaskingAllowed";
constexpr std::int64_t kSettingForbidden = 2;
constexpr double kRelaunchInterval = 15.0;
constexpr int kSheetDeferralPriority = 10;

// The shell as the source of a deferral to a sheet's application, while one is in place.
std::shared_ptr<KLSEventFocusDeferralProperties> cachedShellDeferralProperties;

} // namespace

void HTMainWorkspace::_observeState()
{
    // The first value is stored without a notification. As mosaicEnabled_ starts out false, this
    // call can only leave it so or turn it on, so start-up makes no transition request here.
    _updateMosaicEnablementAndNotify(false);
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    auto center = FNNotificationCenter::defaultCenter();
    // In-process notifications and what each does here; the workspace is the observations' owner.
    const std::pair<std::string, void (HTMainWorkspace::*)()> observed[] = {
        {"HTMemoryPressureReturnedToNormalNotification", &HTMainWorkspace::_memoryPressureRelieved},
        {"HTMemoryPressureUnderPressureNotification", &HTMainWorkspace::_memoryPressureWarn},
        {"HTDeviceWillEnableDisplaySecureModeNotification", &HTMainWorkspace::_deviceWillEnableDisplaySecureMode},
        {"HTDeviceWillDisableDisplaySecureModeNotification", &HTMainWorkspace::_deviceWillDisableDisplaySecureMode},
        {MNEffectiveSettingsChangedNotification, &HTMainWorkspace::_mosaicPrefMayHaveChanged},
    };
    for (const auto& entry : observed) {
        // Copied out of the entry because the block outlives the loop and the local array; a
        // captured reference to the entry would dangle.
        auto handler = entry.second;
        center->addObserverForName(weakSelf, entry.first, nullptr, nullptr, [weakSelf, handler](const auto&) {
            if (auto self = weakSelf.lock())
                (self.get()->*handler)();
        });
    }
    mosaicObservation_ = HTDefaults::localDefaults()->workspaceDefaults()->observeDefaultOnQueueWithBlock(
        "mosaicEnabled", FNQueue::main(), [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_mosaicPrefMayHaveChanged();
        });
}

void HTMainWorkspace::_mosaicPrefMayHaveChanged()
{
    _updateMosaicEnablementAndNotify(true);
}

void HTMainWorkspace::_updateMosaicEnablementAndNotify(bool notify)
{
    const FNValue allowed = MNProfileConnection::sharedConnection()->effectiveValueForSetting(kMultitaskingAllowed);
    // Only the number 2 forbids: a value that is not a number, or is 1, leaves the decision to the
    // preference and the device.
    const bool forbidden = allowed.isNumber() && allowed.integerValue() == kSettingForbidden;
    const bool enabled = HTDefaults::localDefaults()->workspaceDefaults()->isMosaicEnabled() &&
                         HTPlatformController::sharedInstance()->isMosaicDevice() && !forbidden;
    if (enabled == mosaicEnabled_)
        return;
    // Stored first, so that whatever the request or the notification sets off already reads the
    // new value.
    mosaicEnabled_ = enabled;
    // An application may still occupy the side role when split screen goes away, so the request
    // puts the deactivating entity there. Turning split screen on moves nothing.
    if (!enabled)
        requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
            });
        });
    if (notify)
        FNNotificationCenter::defaultCenter()->postNotificationName("HTMosaicEnabledStateChangedNotification", nullptr);
}

void HTMainWorkspace::_addApplicationToRelaunch(const std::shared_ptr<HTApplication>& application)
{
    // Null and already waiting applications are dropped, so the list keeps the order of first
    // addition. Adding does not start the timer.
    if (application && std::find(applicationsToRelaunch_.begin(), applicationsToRelaunch_.end(), application) ==
                           applicationsToRelaunch_.end())
        applicationsToRelaunch_.push_back(application);
}

void HTMainWorkspace::_memoryPressureWarn()
{
    underMemoryPressure_ = true;
    _invalidateRelaunchTimer();
}

void HTMainWorkspace::_memoryPressureRelieved()
{
    underMemoryPressure_ = false;
    FNLogDebug("Memory pressure relieved.");
    _scheduleRelaunchTimerIfNecessary();
}

void HTMainWorkspace::_scheduleRelaunchTimerIfNecessary()
{
    // A timer that is set counts as running, so a repeated relief notification neither starts a
    // second one nor puts off the next launch.
    if (underMemoryPressure_ || applicationsToRelaunch_.empty() || relaunchTimer_)
        return;
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    // The first launch comes one interval after the timer starts, not at once. With three
    // applications waiting they go at 15, 30 and 45 seconds, and the third tick empties the list
    // and stops the timer.
    relaunchTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kRelaunchInterval, true, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_launchNextPendedAutoLaunchApp();
    });
}

void HTMainWorkspace::_launchNextPendedAutoLaunchApp()
{
    if (!applicationsToRelaunch_.empty()) {
        auto application = applicationsToRelaunch_.front();
        // Taken off before the launch, so an addition made during it is not dropped as a duplicate
        // and waits for a later tick.
        applicationsToRelaunch_.erase(applicationsToRelaunch_.begin());
        HTWorkspaceLaunchApplicationSuspendedIfNotRunning(application);
    }
    if (applicationsToRelaunch_.empty())
        _invalidateRelaunchTimer();
}

void HTMainWorkspace::_invalidateRelaunchTimer()
{
    if (relaunchTimer_)
        relaunchTimer_->invalidate();
    // Cleared as well as invalidated, because a leftover pointer would keep a later timer from
    // being scheduled.
    relaunchTimer_ = nullptr;
}

void HTMainWorkspace::_deviceWillEnableDisplaySecureMode()
{
    // The first record stands until secure mode ends; a repeated notification must not replace it
    // with what is in front by then. An empty set counts as a record too, since the optional is
    // then engaged.
    if (foregroundAppPidsWhenDisplaySecureModeWasEnabled_)
        return;
    std::set<std::int32_t> pids;
    sceneManager_->enumerateScenesWithBlock([&pids](const std::shared_ptr<SHScene>& scene) {
        auto process = scene->clientProcess();
        // A scene counts when an application process owns it, it is on the main display, and its
        // settings exist and are not backgrounded. A process with two such scenes appears once, as
        // the pids form a set.
        if (process && process->isApplicationProcess() && scene->display() && scene->display()->isMainDisplay() &&
            scene->settings() && !scene->settings()->isBackgrounded())
            pids.insert(process->pid());
    });
    foregroundAppPidsWhenDisplaySecureModeWasEnabled_ = std::move(pids);
}

void HTMainWorkspace::_deviceWillDisableDisplaySecureMode()
{
    foregroundAppPidsWhenDisplaySecureModeWasEnabled_.reset();
}

void HTMainWorkspace::_registerHandlerForExtensionPoint(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                                        const std::string& extensionPoint)
{
    if (!handler || extensionPoint.empty() || extensionHandlersByType_.contains(extensionPoint))
        return;
    extensionHandlersByType_[extensionPoint] = handler;
}

void HTMainWorkspace::_unregisterHandlerForExtensionPoint(const std::shared_ptr<HTExtensionPointHandler>&,
                                                          const std::string& extensionPoint)
{
    extensionHandlersByType_.erase(extensionPoint);
}

std::shared_ptr<HTExtensionPointHandler> HTMainWorkspace::_handlerForExtensionPoint(const std::string& extensionPoint) const
{
    if (extensionPoint.empty())
        return nullptr;
    // Uses find because a subscript would add an empty entry for an unknown name, and the contains
    // check would then refuse a later registration under it.
    auto found = extensionHandlersByType_.find(extensionPoint);
    return found == extensionHandlersByType_.end() ? nullptr : found->second;
}

// Something of the shell's own covers the applications, so the main display's events are the shell's.
static bool shellCoversTheApplications()
{
    if (HTWorkspaceActiveAlert() || HTModalAlertViewIsVisible() || HTAssistantController::isAssistantVisible())
        return true;
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
        return true;
    if (auto centre = HTControlCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
        return true;
    if (HTCommandTabController::sharedInstance()->isVisible())
        return true;
    auto banners = HTBannerController::sharedInstanceIfExists();
    return banners && banners->isShowingModalBanner();
}

void HTMainWorkspace::_updateFrontMostApplicationEventPort()
{
    auto focus = KLSEventFocusManager::sharedInstance();
    if (shellCoversTheApplications()) {
        focus->setSystemAppControlsFocusOnMainDisplay(true);
        return;
    }
    if (auto application = HTSheetController::sharedInstance()->applicationForTopSheet()) {
        // The shell shows the sheet, but what is typed into it belongs to its application.
        focus->setSystemAppControlsFocusOnMainDisplay(true);
        // Made once and kept, because ending the deferral needs the same source again; that it is
        // set also tells later calls that a deferral is in place.
        if (!cachedShellDeferralProperties)
            cachedShellDeferralProperties = KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(
                kSHSystemApplicationBundleIdentifier, static_cast<std::int32_t>(::getpid()), std::string(), 0);
        focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
            cachedShellDeferralProperties,
            KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(application->bundleIdentifier(),
                                                                                           application->pid(), std::string(), 0),
            kSheetDeferralPriority);
        return;
    }
    // No sheet is left: a null target with the same source and priority withdraws the deferral,
    // and the reset keeps later updates from withdrawing it again.
    if (cachedShellDeferralProperties) {
        focus->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(cachedShellDeferralProperties, nullptr,
                                                                                    kSheetDeferralPriority);
        cachedShellDeferralProperties.reset();
    }
    focus->setSystemAppControlsFocusOnMainDisplay(false);
}

unsigned HTMainWorkspace::_statusBarStyleOverridesToCancel() const
{
    if (auto alert = HTWorkspaceActiveAlert())
        return alert->statusBarStyleOverridesToCancel();
    return _statusBarStyleOverridesToCancelWithoutConsideringAlerts();
}

// Over the home screen, a recorder that cannot record in the background shows no recording bar.
unsigned HTMainWorkspace::_statusBarStyleOverridesToCancelWithoutConsideringAlerts() const
{
    if (HTWorkspaceHasForegroundApplicationScenes())
        return 0;
    auto shell = Hearth::sharedApplicationIfExists();
    auto recorder = shell ? shell->nowRecordingApp() : nullptr;
    // The whole condition before the question mark is tested first, so having no shell or no
    // recorder gives 0.
    return recorder && !recorder->supportsAudioBackgroundMode() ? 4 : 0;
}
