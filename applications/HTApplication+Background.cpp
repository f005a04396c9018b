/*
 * Manages what an application may do in the background and how its network use is recorded and
 * announced. Wakes and transient resumes follow one pattern: a process assertion is taken while
 * the process runs, and a timer later drops it. Data usage is a bit mask that starts from the
 * application's info and is overridden once a flag changes; the launch alerts read it. The timers
 * capture the application weakly, since it owns them and a strong capture would form a cycle.
 */
#include "applications/HTApplication.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTLaunchAlertItem.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTSMSApplication.h"
#include "device/HTWiFiManager.h"
#include "applications/HTStateSettings.h"
#include "foundation/FNClock.h"
#include "foundation/FNHostLookup.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "gestures/HTReachabilityManager.h"
#include "keelson/KLSProcessAssertion.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWRemoteApplication.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kHTBackgroundAssertionFlags = 7;
constexpr std::int32_t kHTBackgroundTransientReason = 10002;
constexpr std::int32_t kHTBackgroundPeriodicWakeReason = 10003;
// These are bits of one mask and can be combined; 0x3, for example, means both cellular data and
// WiFi.
constexpr std::uint8_t kHTDataUsageCellularData = 0x1;
constexpr std::uint8_t kHTDataUsageWiFi = 0x2;
constexpr std::uint8_t kHTDataUsageCellularNetwork = 0x4;
constexpr std::uint8_t kHTDataUsageBackground = 0x8;
// The alert types double as bits in launchAlerts_, so each must remain a single bit.
constexpr int kHTLaunchAlertAirplaneMode = 1;
constexpr int kHTLaunchAlertInCall = 2;

std::shared_ptr<KLSProcessAssertion> HTBackgroundTakeAssertion(const std::string& bundleIdentifier, std::int32_t reason,
                                                               const std::string& name)
{
    auto assertion = std::make_shared<KLSProcessAssertion>(bundleIdentifier, kHTBackgroundAssertionFlags, reason, name);
    assertion->acquire();
    return assertion;
}

// Takes the pointer by reference and leaves it null, because other methods test these fields to
// see whether a timer or assertion is active.
void HTBackgroundInvalidate(std::shared_ptr<FNTimer>& timer)
{
    if (timer)
        timer->invalidate();
    timer = nullptr;
}

void HTBackgroundInvalidate(std::shared_ptr<KLSProcessAssertion>& assertion)
{
    if (assertion)
        assertion->invalidate();
    assertion = nullptr;
}

} // namespace

// Now playing.

void HTApplication::setNowPlayingWithAudio(bool flag)
{
    nowPlayingWithAudio_ = flag;
    HTWorkspaceSetApplicationNowPlayingWithAudio(std::static_pointer_cast<HTApplication>(shared_from_this()), flag);
}

// Wake date.

std::optional<FNDate> HTApplication::applicationNextWakeDate() const
{
    // A date that passes after it was stored reads as none, although the field still holds it.
    if (!nextApplicationWakeDate_ || nextApplicationWakeDate_->timeIntervalSinceDate(FNClock::current().now()) < 0)
        return std::nullopt;
    return nextApplicationWakeDate_;
}

void HTApplication::setApplicationNextWakeDate(std::optional<FNDate> date)
{
    // A date already past is stored as none, and the update below then just cancels the running
    // timer.
    if (date && date->timeIntervalSinceDate(FNClock::current().now()) < 0)
        date.reset();
    nextApplicationWakeDate_ = date;
    _updateApplicationWakeTimers();
}

void HTApplication::_updateApplicationWakeTimers()
{
    // The old timer goes first, so the early return below leaves no timer behind when the date is
    // cleared or the application uninstalled.
    HTBackgroundInvalidate(applicationWakeTimer_);
    auto date = applicationNextWakeDate();
    if (!date || uninstalled_)
        return;
    // The timer runs on uptime, which goes on while the device sleeps, so it fires across sleep.
    const double interval = std::max(0.0, date->timeIntervalSinceDate(FNClock::current().now()));
    std::weak_ptr<HTApplication> weakSelf = std::static_pointer_cast<HTApplication>(shared_from_this());
    applicationWakeTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(interval, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->wakeTimerFired();
    });
}

void HTApplication::wakeTimerFired()
{
    HTBackgroundInvalidate(applicationWakeTimer_);
    // A running process gets its assertion here, before it is told of the wake. For one that is
    // not running, this starts only the suspend timer.
    _resumeForPeriodicWakeWithReason("Periodic Wake Timer Fired");
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(std::static_pointer_cast<HTApplication>(shared_from_this()));
    // A process that is only being started now hears nothing: it asks for its next date itself.
    if (auto remote = PWRemoteApplication::forProcessIdentifier(pid()))
        remote->wakeTimerFired();
}

void HTApplication::spdResumeForTrafficRequested()
{
    // The launch comes first, so a process that counts as running by the next call also gets the
    // assertion.
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(std::static_pointer_cast<HTApplication>(shared_from_this()));
    _resumeForPeriodicWakeWithReason("SPD resume for incoming traffic");
}

// Periodic wake.

void HTApplication::_resumeForPeriodicWakeWithReason(const std::string& reason)
{
    // Each wake restarts the full period, so the assertion ends kPeriodicWakeDuration after the
    // latest wake, not the first.
    HTBackgroundInvalidate(periodicWakeSuspendTimer_);
    // An assertion already held is kept, with the reason it was first taken for.
    if (isRunning() && !periodicWakeProcessAssertion_)
        periodicWakeProcessAssertion_ = HTBackgroundTakeAssertion(bundleIdentifier_, kHTBackgroundPeriodicWakeReason, reason);
    std::weak_ptr<HTApplication> weakSelf = std::static_pointer_cast<HTApplication>(shared_from_this());
    periodicWakeSuspendTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kPeriodicWakeDuration, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_suspendForPeriodicWakeTimerFired();
    });
}

void HTApplication::_suspendForPeriodicWakeTimerFired()
{
    _dropPeriodicWakeProcessAssertion();
}

void HTApplication::_dropPeriodicWakeProcessAssertion()
{
    if (!periodicWakeProcessAssertion_)
        return;
    HTBackgroundInvalidate(periodicWakeProcessAssertion_);
    HTBackgroundInvalidate(periodicWakeSuspendTimer_);
}

// Transient resume.

double HTApplication::_resumeDurationForTransientType(std::uint32_t type)
{
    // The type is compared as a whole, not as a mask, so a combined or unknown value gives 0
    // seconds.
    if (type == kTransientTypeQuit)
        return 10.0;
    if (type == kTransientTypeContentAvailable)
        return 5.0;
    return 0;
}

std::string HTApplication::_transientIdentifier() const
{
    // With both bits set the result is "Quit, ContentAvailable".
    std::string identifier = (transientAssertionType_ & kTransientTypeQuit) ? "Quit" : "";
    if (transientAssertionType_ & kTransientTypeContentAvailable)
        identifier += identifier.empty() ? "ContentAvailable" : ", ContentAvailable";
    return identifier;
}

void HTApplication::_transientResumeForType(std::uint32_t type)
{
    // Types add up until the assertion is dropped, and the assertion's name lists them all. The
    // duration depends on the new type alone.
    transientAssertionType_ |= type;
    const double duration = _resumeDurationForTransientType(type);
    if (isRunning()) {
        // A second resume renames the assertion already held instead of taking another, so a
        // single drop releases it.
        if (transientProcessAssertion_)
            transientProcessAssertion_->setName(_transientIdentifier());
        else
            transientProcessAssertion_ = HTBackgroundTakeAssertion(bundleIdentifier_, kHTBackgroundTransientReason, _transientIdentifier());
    }
    if ((transientAssertionType_ & kTransientTypeContentAvailable) && transientProcessAssertion_)
        transientProcessAssertion_->setFlags(kHTBackgroundAssertionFlags);
    const double until = FNClock::current().uptime() + duration;
    // Fire dates are uptimes. A quit resume at uptime 100 sets 110; a content resume at 103 asks
    // for 108 and leaves 110, while one at 107 moves it to 112.
    if (transientSuspendTimer_) {
        // Never shortens a longer resume already granted.
        transientSuspendTimer_->setFireDate(std::max(transientSuspendTimer_->fireDate(), until));
        return;
    }
    std::weak_ptr<HTApplication> weakSelf = std::static_pointer_cast<HTApplication>(shared_from_this());
    transientSuspendTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(duration, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_transientSuspendForTimerFired();
    });
}

std::optional<double> HTApplication::transientSuspendTime() const
{
    if (!transientSuspendTimer_)
        return std::nullopt;
    // This is an uptime, to be compared with FNClock's uptime and not with a calendar date.
    return transientSuspendTimer_->fireDate();
}

void HTApplication::_transientSuspendForTimerFired()
{
    _dropTransientProcessAssertion();
}

void HTApplication::_dropTransientProcessAssertion()
{
    HTBackgroundInvalidate(transientProcessAssertion_);
    HTBackgroundInvalidate(transientSuspendTimer_);
    // Clearing the types keeps the next resume from carrying the names of finished ones.
    transientAssertionType_ = 0;
}

// Network usage.

std::int64_t HTApplication::dataUsage() const
{
    // Once set, the recorded flags win over the info even when they are 0, which is why a separate
    // marker is needed.
    if (dataFlagsIsSet_)
        return dataFlags_;
    return info_ ? info_->networkUsageTypes() : 0;
}

void HTApplication::_setDataUsage(std::uint8_t flags)
{
    // The first call announces a change whatever the flags are, since until then the info supplied
    // the answer.
    const bool changed = !dataFlagsIsSet_ || dataFlags_ != flags;
    dataFlags_ = flags;
    // Both fields are written before the notification goes out, so an observer that reads
    // dataUsage gets the new flags.
    dataFlagsIsSet_ = true;
    if (changed)
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTApplicationNetworkFlagsChangedNotification, shared_from_this(),
            FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, bundleIdentifier_}}));
}

bool HTApplication::isReachabilitySupported() const
{
    // An unset flag counts as supported; only an explicit no turns it off.
    return flagForStateSetting(HTStateSettingReachabilitySupported) != GWSettingFlagNo;
}

void HTApplication::setReachabilitySupported(bool supported)
{
    setFlagForStateSetting(supported ? GWSettingFlagYes : GWSettingFlagNo, HTStateSettingReachabilitySupported);
    // Reachability mode may be in use on screen only for the frontmost application, so withdrawing
    // support elsewhere leaves the mode alone.
    if (supported || !isRunning() || HTWorkspaceFrontmostApplication().get() != this)
        return;
    auto reachability = HTReachabilityManager::sharedInstance();
    if (reachability->reachabilityModeActive())
        reachability->deactivateReachabilityModeForObserver(nullptr);
}

void HTApplication::setUsesEdgeNetwork(bool flag)
{
    // Starting from the effective usage keeps the declared bits. If the info says 0x3 and cellular
    // data is turned off, 0x3 & ~0x1 = 0x2 is recorded.
    const std::uint8_t usage = static_cast<std::uint8_t>(dataUsage());
    if (flag != bool(usage & kHTDataUsageCellularData))
        _setDataUsage(flag ? (usage | kHTDataUsageCellularData) : (usage & ~kHTDataUsageCellularData));
}

void HTApplication::setUsesWiFiNetwork(bool flag)
{
    const std::uint8_t usage = static_cast<std::uint8_t>(dataUsage());
    // A bit that already has the wanted value records nothing, so the info stays in force if no
    // flag was set before.
    if (flag != bool(usage & kHTDataUsageWiFi))
        _setDataUsage(flag ? (usage | kHTDataUsageWiFi) : (usage & ~kHTDataUsageWiFi));
}

void HTApplication::setUsesBackgroundNetwork(bool flag)
{
    // Background use is counted: after two calls with true and one with false the bit stays set. A
    // surplus false at zero is ignored, so the count cannot go negative.
    if (flag)
        ++doingBackgroundNetworking_;
    else if (doingBackgroundNetworking_ > 0)
        --doingBackgroundNetworking_;
    const std::uint8_t usage = static_cast<std::uint8_t>(dataUsage());
    // Skipped when the count is zero and the bit already clear. Further calls with the bit set
    // pass the same flags, and _setDataUsage then posts nothing.
    if (doingBackgroundNetworking_ != 0 || (usage & kHTDataUsageBackground))
        _setDataUsage(doingBackgroundNetworking_ != 0 ? (usage | kHTDataUsageBackground) : (usage & ~kHTDataUsageBackground));
}

// Launch alerts.

bool HTApplication::showLaunchAlertForType(int type)
{
    const auto bits = static_cast<std::uint8_t>(type);
    // An alert type is shown once and then refused until resetLaunchAlertForType clears its bit.
    if (launchAlerts_ & bits)
        return false;
    if (type == kHTLaunchAlertAirplaneMode || type == kHTLaunchAlertInCall) {
        auto alert = std::make_shared<HTLaunchAlertItem>(type, true, (dataUsage() & kHTDataUsageCellularNetwork) != 0,
                                                         bundleIdentifier_);
        alert->setAssociatedWithDisplay(std::static_pointer_cast<HTApplication>(shared_from_this()));
        HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
    }
    // Other types are marked as well, and answer true the first time, although no alert is raised
    // for them.
    launchAlerts_ |= bits;
    return true;
}

void HTApplication::resetLaunchAlertForType(int type)
{
    launchAlerts_ &= static_cast<std::uint8_t>(~type);
}

void HTApplication::_showNetworkAlertsForActivation()
{
    const auto usage = static_cast<std::uint8_t>(dataUsage());
    // Background use alone, 0x8, does not call for an alert.
    if (!(usage & (kHTDataUsageCellularData | kHTDataUsageWiFi | kHTDataUsageCellularNetwork)))
        return;
    // Passing false avoids creating the telephony manager just for this check; without one, no
    // alert is shown.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (!telephony)
        return;
    const int connection = telephony->dataConnectionType();
    if (telephony->isInAirplaneMode()) {
        // Use of the cellular network itself alerts in airplane mode regardless of WiFi. Other use
        // alerts only if WiFi is off and the connection is not Bluetooth.
        if ((usage & kHTDataUsageCellularNetwork) ||
            (!HTWiFiManager::sharedInstance()->isPowered() && connection != HTDataConnectionTypeBluetooth)) {
            showLaunchAlertForType(kHTLaunchAlertAirplaneMode);
            // Returning here keeps the call alert from following the airplane mode alert.
            return;
        }
    }
    // Without data or on the older networks, data stops while a call goes on.
    const bool dataStopsForTheCall = connection < HTDataConnectionTypeUMTS || connection > HTDataConnectionTypeWiFi;
    // The messages application class is exempt from the call alert.
    if ((usage & kHTDataUsageCellularData) && telephony->callCount() > 0 && !dynamic_cast<HTSMSApplication*>(this) &&
        dataStopsForTheCall)
        showLaunchAlertForType(kHTLaunchAlertInCall);
}

// Pre-heat.

void HTApplication::preHeatDataLinkIfNecessary()
{
    const FNValue::Array* domains = info_ ? info_->domainsToPreheat().asArray() : nullptr;
    if (!domains || domains->empty())
        return;
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    // No telephony manager gives 0, which falls outside the accepted range of 2 to 7 and ends the
    // method.
    const int type = telephony ? telephony->dataConnectionType() : 0;
    if (type < 2 || type > 7)
        return;
    // Entries that are not strings are skipped. Each name is copied into its block, which may run
    // after the array is gone, and the lookup result is discarded because only the network
    // activity matters.
    for (const FNValue& domain : *domains)
        if (auto name = domain.asString())
            FNQueue::global()->async([host = std::string(*name)] { (void)FNLookUpHost(host); });
}
