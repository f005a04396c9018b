#include "device/HTThermalController.h"

#include "callcontrol/IQCallChat.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "thermal/THThermal.h"
#include "toolkit/PWDevice.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>

namespace {

constexpr const char* kColdPressureName = "com.varnel.system.thermalpressurelevel.cold";
constexpr const char* kSunlightStateName = "com.varnel.system.thermalsunlightstate";
constexpr const char* kShutdownCookieName = "HTThermalShutdownCookie";
constexpr int kThermalTerminationReason = 4;
constexpr int kCoolDownLockSource = 7;

double now()
{
    return FNClock::current().now().timeIntervalSinceReferenceDate;
}

} // namespace

std::shared_ptr<HTThermalController> HTThermalController::sharedInstance()
{
    static FNProcessWide<HTThermalController> shared;
    return shared.get();
}

HTThermalController::HTThermalController()
    : warningSuppressionPreference_(HTDefaults::localDefaults()->thermalDefaults()->suppressThermalWarning())
{
}

HTThermalController::~HTThermalController()
{
    auto center = FCNotifyCenter::sharedInstance();
    for (const auto& token : {levelToken_, coldTempToken_, sunlightStateToken_, warningAssertionToken_, warningResponseToken_})
        if (token)
            center->cancel(*token);
    for (const auto& pending : {pendingResponse_, pendingKill_})
        if (pending)
            pending->cancel();
}

std::shared_ptr<HTThermalController> HTThermalController::self()
{
    return std::static_pointer_cast<HTThermalController>(shared_from_this());
}

void HTThermalController::startListeningForThermalEvents()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto center = FCNotifyCenter::sharedInstance();
    std::weak_ptr<HTThermalController> weak = self();
    auto respond = [weak](int) {
        if (auto alive = weak.lock())
            alive->respondToCurrentThermalCondition();
    };
    levelToken_ = center->registerDispatch(kTHThermalNotificationName, FNQueue::main(), respond);
    coldTempToken_ = center->registerDispatch(kColdPressureName, FNQueue::main(), respond);
    respondToCurrentThermalCondition();
    showThermalAlertIfNecessary();
    sunlightStateToken_ = center->registerCheck(kSunlightStateName);
    if (!sunlightStateToken_)
        FNLog("sysnotify_register_check(kSunlightState) failed");
    warningAssertionToken_ = center->registerDispatch(kTHThermalNotificationAlert, FNQueue::main(), [weak](int token) {
        if (auto alive = weak.lock())
            alive->_didReceiveWarningAction(FCNotifyCenter::sharedInstance()->getState(token).value_or(0) == 1);
    });
    warningResponseToken_ = center->registerCheck(kTHThermalNotificationDecision);
    if (!warningResponseToken_)
        FNLog("sysnotify_register_check(kTHThermalNotificationDecision) failed");
}

void HTThermalController::scheduleResponse(double delay)
{
    if (pendingResponse_)
        pendingResponse_->cancel();
    std::weak_ptr<HTThermalController> weak = self();
    pendingResponse_ = FNQueue::main()->asyncAfter(delay, [weak] {
        if (auto alive = weak.lock())
            alive->respondToCurrentThermalCondition();
    });
}

void HTThermalController::respondToCurrentThermalCondition()
{
    if (pendingResponse_) {
        pendingResponse_->cancel();
        pendingResponse_.reset();
    }
    const int current = THThermalNotificationCurrentLevel();
    const int urgent = _THThermalNotificationLevelForBehavior(8);
    if (current < urgent) {
        if (sampling_) {
            FNLog("TCTL: thermal status level is %d. Canceling CPU usage sampling.", current);
            sampling_ = false;
        }
    } else {
        _beginThermalReaperCPUSampling();
        if (current > urgent)
            logThermalEvent("ThermalLevel,%d", current);
    }
    auto center = FCNotifyCenter::sharedInstance();
    const std::uint64_t cold = coldTempToken_ ? center->getState(*coldTempToken_).value_or(0) : 0;
    if (HTPlatformController::sharedInstance()->isInternalInstall()) {
        int level = 0;
        if (current >= _THThermalNotificationLevelForBehavior(9))
            level = 6;
        else if (current >= urgent)
            level = 5;
        else if (current >= _THThermalNotificationLevelForBehavior(4))
            level = 4;
        else if (current >= _THThermalNotificationLevelForBehavior(2))
            level = 3;
        else if (cold == 1)
            level = 2;
        else if (cold == 2)
            level = 1;
        bool sunlight = inSunlight_;
        if (level != 0) {
            const auto state = sunlightStateToken_ ? center->getState(*sunlightStateToken_) : std::nullopt;
            if (state)
                sunlight = *state != 0;
            else
                FNLog("sysnotify_get_state(thermalSunlightStateToken) failed");
        }
        _thermalDidReport(level, sunlight);
    }
    HTDeviceLockController::sharedController()->setBlockedForThermalCondition(current >= urgent);
}

void HTThermalController::_thermalDidReport(int level, bool inSunlight)
{
    if (level == level_ && inSunlight == inSunlight_)
        return;
    level_ = level;
    inSunlight_ = inSunlight;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTThermalConditionsDidChangeNotification, shared_from_this());
}

// CPU sampling and termination.

void HTThermalController::_beginThermalReaperCPUSampling()
{
    if (sampling_)
        return;
    FNLog("TCTL: thermal status level is urgent (%d). Starting CPU usage sampling.", THThermalNotificationCurrentLevel());
    sampling_ = true;
    _calculateAppsCPUTimesWithCompletion([this](const CPUTimes& times) {
        if (!sampling_)
            return;
        samplingStartCPUTimesByApp_ = times;
        samplingStartTime_ = now();
        std::weak_ptr<HTThermalController> weak = self();
        pendingKill_ = FNQueue::main()->asyncAfter(kSamplingPeriod, [weak] {
            if (auto alive = weak.lock())
                alive->_killThermallyActiveApplication();
        });
    });
}

void HTThermalController::_calculateAppsCPUTimesWithCompletion(const std::function<void(const CPUTimes&)>& completion) const
{
    if (!completion)
        return;
    CPUTimes times;
    for (const auto& process : SHProcessManager::sharedInstance()->allApplicationProcesses())
        times[process->bundleIdentifier()] = process->elapsedCPUTime();
    completion(times);
}

void HTThermalController::_killThermallyActiveApplication()
{
    pendingKill_.reset();
    if (!sampling_) {
        samplingStartCPUTimesByApp_.reset();
        return;
    }
    _calculateAppsCPUTimesWithCompletion([this](const CPUTimes& times) { _killThermallyActiveApplicationGivenCPUTimes(times); });
}

void HTThermalController::_killThermallyActiveApplicationGivenCPUTimes(const CPUTimes& times)
{
    if (!sampling_)
        return;
    const int level = THThermalNotificationCurrentLevel();
    std::string winner;
    double largest = 0;
    for (const auto& [bundleIdentifier, seconds] : times) {
        const auto first = samplingStartCPUTimesByApp_ ? samplingStartCPUTimesByApp_->find(bundleIdentifier)
                                                       : CPUTimes::const_iterator();
        const double before = samplingStartCPUTimesByApp_ && first != samplingStartCPUTimesByApp_->end() ? first->second : 0;
        if (seconds - before > largest) {
            largest = seconds - before;
            winner = bundleIdentifier;
        }
    }
    const double elapsed = now() - samplingStartTime_;
    const double percentage = elapsed > 0 ? largest / elapsed * 100 : 0;
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto candidate = registry && !winner.empty() ? registry->applicationWithBundleIdentifier(winner) : nullptr;
    std::shared_ptr<HTApplication> chosen;
    std::string description;
    if (percentage > 30 && candidate && candidate->isRunning()) {
        FNLog("TCTL: thermal status level is urgent (%d). Killing %@, which used %.2f%% CPU over the past %.1f seconds.",
              level, candidate->displayName(), percentage, elapsed);
        chosen = candidate;
        description = FNFormat("%%CPU:                %.2f%% (sampled for %.1f s)", percentage, elapsed);
    } else {
        auto top = HTWorkspaceTopApplication();
        if (!top || top->behavesLikePhone()) {
            FNLog("TCTL: thermal status level is urgent (%d) but there are no apps with high CPU usage, nor is there a "
                  "frontmost app.",
                  level);
        } else {
            FNLog("TCTL: thermal status level is urgent (%d). Killing topmost app %@.", level, top->displayName());
            chosen = top;
            description = "Topmost application";
        }
    }
    if (chosen && chosen->isMobilePhone()) {
        FNLog("TCTL: Keeping phone alive since we need him for emergency calls");
        chosen = nullptr;
    }
    if (chosen) {
        if (registry && chosen == registry->loginApplication())
            FNLog("TCTL: Keeping login window app alive since we can't reasonably exit it");
        else
            HTWorkspaceTerminateApplication(chosen, kThermalTerminationReason, true, description);
    }
    scheduleResponse(kRecheckDelay);
    sampling_ = false;
    samplingStartCPUTimesByApp_.reset();
}

// The shutdown notice and the event log.

void HTThermalController::showThermalAlertIfNecessary()
{
    const std::string cookie = FNPathByAppendingComponent(FNDevice::cachesDirectory(), kShutdownCookieName);
    if (!FNFileManager::defaultManager()->fileExistsAtPath(cookie) ||
        HTDeviceLockController::sharedController()->isBlockedForThermalCondition())
        return;
    const std::string title =
        HTAlertItem::localizedString(PWDevice::modelSpecificLocalizedStringKeyForKey("AFTER_TCTL_SHUTDOWN_BODY"));
    HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTDismissOnlyAlertItem>(title, ""));
}

void HTThermalController::_recordThermalEvent(std::string message)
{
    std::vector<std::string> lines{std::move(message)};
    for (auto& line : THCopyThermalStateDescription())
        lines.push_back(std::move(line));
    THServiceEventLogRecord(std::move(lines));
}

// The warning.

void HTThermalController::_didReceiveWarningAction(bool show)
{
    auto alerts = HTAlertItemsController::sharedInstance();
    if (!show) {
        alerts->deactivateAlertItemsOfClass<HTThermalWarningAlertItem>(HTAlertItemDeactivationReasonAutoDismiss, true);
        return;
    }
    if (warningSuppressionPreference_ || !warningSuppressionAssertions_.empty()) {
        std::string reasons = warningSuppressionPreference_ ? " HTSuppressThermalWarning" : "";
        for (const auto& assertion : warningSuppressionAssertions_)
            reasons += FNFormat(" %@", assertion->reason());
        logThermalEvent("ThermalWarningUISuppressed:%@", reasons);
        return;
    }
    auto visible = std::dynamic_pointer_cast<HTThermalWarningAlertItem>(alerts->visibleAlertItem());
    if (visible && visible->isWaitingForResponse())
        return;
    alerts->deactivateAlertItemsOfClass<HTThermalWarningAlertItem>(HTAlertItemDeactivationReasonAutoDismiss, true);
    alerts->activateAlertItem(std::make_shared<HTThermalWarningAlertItem>(self()));
    logThermalEvent("ThermalWarningUIDisplayed");
}

void HTThermalController::thermalWarningAlertDidTriggerAction(const std::shared_ptr<HTThermalWarningAlertItem>& alert,
                                                              HTThermalWarningAction action)
{
    if (action == HTThermalWarningActionIgnore || action == HTThermalWarningActionCoolDown) {
        auto center = FCNotifyCenter::sharedInstance();
        if (warningResponseToken_)
            center->setState(*warningResponseToken_, action == HTThermalWarningActionCoolDown ? 1 : 0);
        center->post(kTHThermalNotificationDecision);
    }
    logThermalEvent("ThermalWarningUIAction: %@", HTStringFromThermalWarningAction(action));
    if (action != HTThermalWarningActionCoolDown && action != HTThermalWarningActionAutoCoolDown)
        return;
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
        kCoolDownLockSource, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    if (auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
        telephony->disconnectAllCalls();
    // Every video chat ends, one held or ringing behind the current as well.
    auto conference = HTConferenceManager::sharedInstance();
    for (std::size_t left = IQCallChat::chatList().size() + IQCallChat::incomingInvitations().size(); left > 0 && conference->inVistel(); --left)
        conference->endVistel();
    HTWorkspaceTerminateAllApplications(kThermalTerminationReason, false, "thermal cool down");
    HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
}

// Suppression assertions.

bool HTThermalController::captureWarningSuppressionAssertionWithPortReason(const std::shared_ptr<MPSendRight>& port,
                                                                           const std::string& reason)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto assertion = HTThermalWarningSuppressionAssertion::withClientPortReason(port, reason);
    if (!assertion) {
        FNLog("Failed to create thermal warning assertion for reason %@", reason);
        return false;
    }
    FNLog("Adding thermal warning assertion : %@", assertion);
    assertion->setDelegate(std::static_pointer_cast<HTAssertionDelegate>(self()));
    warningSuppressionAssertions_.push_back(assertion);
    _didReceiveWarningAction(false);
    return true;
}

void HTThermalController::assertionExpired(const std::shared_ptr<HTAssertion>& assertion)
{
    thermalWarningAssertionExpired(assertion);
}

void HTThermalController::thermalWarningAssertionExpired(const std::shared_ptr<HTAssertion>& assertion)
{
    FNLog("Removing thermal warning assertion : %@", assertion);
    std::erase(warningSuppressionAssertions_, assertion);
}
