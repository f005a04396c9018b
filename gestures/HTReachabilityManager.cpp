/*
 * Keeps the on/off state of reachability and passes each change to the observers. Taps and the
 * test activation notification go through a series of checks and then toggle the mode. Switching
 * on starts a chain of delayed pings on the main queue, which ends the mode after a time without
 * user events. A generation count, raised at each change, makes pings from an earlier activation
 * drop out. The user's setting and the set of temporary reasons together decide whether the
 * trigger listens.
 */
#include "gestures/HTReachabilityManager.h"

#include "aggregation/AGClient.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/HTNotifications.h"
#include "core/Hearth.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSHIDServices.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "alerts/HTAlertItemsController.h"

#include <algorithm>

namespace {

// Looked up at each use instead of being held, so the timings come from whatever the root settings
// hand out at that moment.
std::shared_ptr<HTReachabilitySettings> settings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
}

std::shared_ptr<HTAccessibilityDefaults> accessibilityDefaults()
{
    return HTDefaults::localDefaults()->accessibilityDefaults();
}

// With a default keep-alive of 8 and 7.9995 elapsed, the remaining 0.0005 falls under this and the
// mode ends at once.
constexpr double kKeepAliveSlack = 0.001;

} // namespace

bool HTReachabilityManager::reachabilitySupported()
{
    if (!DQGetBoolAnswer("PWReachability") && !settings()->allowOnAllDevices())
        return false;
    // This default has the last word: it turns support off even where the device or the prototype
    // setting allows it.
    return !accessibilityDefaults()->reallyDisableReachability();
}

std::shared_ptr<HTReachabilityManager> HTReachabilityManager::sharedInstance()
{
    static FNProcessWide<HTReachabilityManager> shared([] {
        auto made = std::make_shared<HTReachabilityManager>();
        // _setUp needs shared_from_this, which works only once a shared_ptr owns the object, so it
        // cannot run in the constructor.
        made->_setUp();
        return made;
    });
    return shared.get();
}

HTReachabilityManager::HTReachabilityManager() = default;

void HTReachabilityManager::_setUp()
{
    // Returning here leaves trigger_ null, which is why the other methods test it before use.
    if (!reachabilitySupported())
        return;
    reachabilityModeEnabled_ = accessibilityDefaults()->allowReachability();
    // Held weakly so that the handlers do not prolong the manager's life; a notification that
    // arrives after its end does nothing.
    std::weak_ptr<HTReachabilityManager> weakSelf = std::static_pointer_cast<HTReachabilityManager>(shared_from_this());
    auto centre = FNNotificationCenter::defaultCenter();
    const std::pair<const char*, void (HTReachabilityManager::*)()> observed[] = {
        {"HTReachabilityTestActivatedNotification", &HTReachabilityManager::_handleReachabilityActivated},
        {"HTReachabilityTestDeactivatedNotification", &HTReachabilityManager::_handleReachabilityDeactivated},
        {HTSignificantTimeChangedNotification, &HTReachabilityManager::_handleSignificantTimeChanged},
    };
    // handler takes a copy of the member pointer, because the observed array is gone by the time a
    // notification arrives.
    for (const auto& [name, operation] : observed)
        observations_.push_back(centre->addObserverForName(name, nullptr, nullptr, [weakSelf, handler = operation](const auto&) {
            if (auto self = weakSelf.lock())
                ((*self).*handler)();
        }));
    trigger_ = HTReachabilityTrigger::initWithDelegate(std::static_pointer_cast<HTReachabilityTriggerDelegate>(
        std::static_pointer_cast<HTReachabilityManager>(shared_from_this())));
    // initWithDelegate hands back a trigger that is already on, so a setting that is off has to be
    // applied afterwards.
    if (!reachabilityModeEnabled_)
        trigger_->setEnabled(false);
}

HTReachabilityManager::~HTReachabilityManager() = default;

void HTReachabilityManager::setReachabilityEnabled(bool enabled)
{
    if (!reachabilitySupported()) {
        FNLog("Can't %@ reachability on an unsupported device!", enabled ? "enable" : "disable");
        return;
    }
    // Reported before the comparison, so the value is sent even when the setting stays the same.
    AGClientSetValueForScalarKey("com.varnel.hearth.reachability.enabled", enabled ? 1 : 0);
    if (enabled == reachabilityModeEnabled_)
        return;
    // Drops half-finished taps and ends an active mode, so the observers are told to leave it
    // before the setting goes off.
    if (!enabled) {
        cancelPendingReachabilityRequests();
        deactivateReachabilityModeForObserver(nullptr);
    }
    reachabilityModeEnabled_ = enabled;
    // Enabling while a temporary reason is held leaves the trigger off until the last reason is
    // withdrawn.
    if (trigger_)
        trigger_->setEnabled(enabled && temporaryDisabledReasons_.empty());
    accessibilityDefaults()->setAllowReachability(enabled);
}

// Reasons form a set, not a count: giving "a" twice and withdrawing it once clears it, while
// another reason "b" still holds the trigger off. Adding a reason stops new taps from counting but
// does not end a mode that is already active.
void HTReachabilityManager::setReachabilityTemporarilyDisabledForReason(bool disabled, const std::string& reason)
{
    if (disabled) {
        temporaryDisabledReasons_.insert(reason);
        if (trigger_)
            trigger_->setEnabled(false);
        return;
    }
    temporaryDisabledReasons_.erase(reason);
    if (temporaryDisabledReasons_.empty() && trigger_)
        trigger_->setEnabled(reachabilityModeEnabled_);
}

void HTReachabilityManager::deactivateReachabilityModeForObserver(const HTReachabilityObserver* observer)
{
    _updateReachabilityModeActiveWithRequestingObserver(false, observer);
}

// Borrows the trigger's home button reset: the tap count goes back to zero, and taps are ignored
// until the home debounce time is over.
void HTReachabilityManager::cancelPendingReachabilityRequests()
{
    if (trigger_)
        trigger_->handleHomeButtonPress();
}

void HTReachabilityManager::triggerDidTriggerReachability(const std::shared_ptr<HTReachabilityTrigger>&)
{
    // Tested before the call below, which may flip the flag; an active mode here means the taps
    // ask to end it.
    if (reachabilityModeActive_)
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByFinger", 1);
    _handleReachabilityActivated();
}

// Toggles rather than only switching on: run while the mode is active, it ends it, and the same
// checks apply both ways. A controller or application that does not exist yet blocks nothing.
void HTReachabilityManager::_handleReachabilityActivated()
{
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    auto application = Hearth::sharedApplicationIfExists();
    // An active alert is no obstacle while the notification centre is visible.
    if (HTWorkspaceActiveAlert() && !(centre && centre->isVisible())) {
        FNLogDebug("Can't enter reachability mode with an HTAlert active");
        return;
    }
    if (auto alerts = HTAlertItemsController::sharedInstanceIfExists(); alerts && alerts->hasVisibleAlert()) {
        FNLogDebug("Can't enter reachability mode with an HTAlertItem visible");
        return;
    }
    // No assistant plug-in runs yet.
    if (controlCenter && controlCenter->isVisible()) {
        FNLog("Can't enter reachability mode while control center is visible");
        return;
    }
    if (application && application->activeInterfaceOrientation() != 1) {
        FNLog("Can't enter reachability mode in a non-portrait orientation");
        return;
    }
    if (HTWorkspaceIsBusy()) {
        FNLog("Can't enter reachability mode while workspace is busy");
        return;
    }
    if (!temporaryDisabledReasons_.empty()) {
        std::string reasons;
        for (const auto& reason : temporaryDisabledReasons_)
            reasons += (reasons.empty() ? "" : ", ") + reason;
        FNLog("Can't enter reachability mode temporarily for these reasons: %@", reasons);
        return;
    }
    _toggleReachabilityModeWithRequestingObserver(nullptr);
}

// Skips the checks made for activation, so the mode can be ended during an alert or in another
// orientation.
void HTReachabilityManager::_handleReachabilityDeactivated()
{
    _updateReachabilityModeActiveWithRequestingObserver(false, nullptr);
}

void HTReachabilityManager::_toggleReachabilityModeWithRequestingObserver(const HTReachabilityObserver* requester)
{
    _updateReachabilityModeActiveWithRequestingObserver(!reachabilityModeActive_, requester);
}

void HTReachabilityManager::_updateReachabilityModeActiveWithRequestingObserver(bool active,
                                                                                const HTReachabilityObserver* requester)
{
    // A request for the current state ends here, so observers get no repeated calls and the
    // keep-alive is not restarted.
    if (active == reachabilityModeActive_)
        return;
    // Invalidates pings still queued from the previous state.
    ++reachabilityExtensionGenerationCount_;
    // Set before the observers run, so one that asks reachabilityModeActive from its handler gets
    // the new state.
    reachabilityModeActive_ = active;
    _notifyObserversReachabilityModeActiveExcludingObserver(active, requester);
    if (active) {
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated", 1);
        _setKeepAliveTimer();
    }
}

void HTReachabilityManager::_notifyObserversReachabilityModeActiveExcludingObserver(bool active,
                                                                                   const HTReachabilityObserver* excluded)
{
    for (const auto& observer : observers_.allObjects()) {
        // The requester is not called back about its own change; a null one leaves nobody out.
        if (observer.get() == excluded)
            continue;
        if (active)
            observer->handleReachabilityModeActivated();
        else
            observer->handleReachabilityModeDeactivated();
    }
}

// Starts a new chain of pings. The current uptime becomes the start from which the default
// keep-alive is measured.
void HTReachabilityManager::_setKeepAliveTimer()
{
    ++reachabilityExtensionGenerationCount_;
    _pingKeepAliveWithDurationInteractedBeforePingInitialKeepAliveTime(settings()->reachabilityInteractiveKeepAlive(), false,
                                                                       FNClock::current().uptime());
}

// Each run ends the mode or schedules the next, passing initialKeepAliveTime on unchanged. With an
// interactive keep-alive of 3, a default of 8 and a start at 100, no user event means pings at
// 103, 106 and, cut to the remaining 2, at 108, which ends the mode. A touch at 104 is noticed at
// 106; from then on only the interactive interval counts, and quiet until 109 ends it.
void HTReachabilityManager::_pingKeepAliveWithDurationInteractedBeforePingInitialKeepAliveTime(double duration,
                                                                                              bool interactedBefore,
                                                                                              double initialKeepAliveTime)
{
    // Follow-up pings keep the same generation, since only a change of mode or a new chain raises
    // it.
    const std::uint32_t generation = reachabilityExtensionGenerationCount_;
    const double scheduled = FNClock::current().uptime();
    std::weak_ptr<HTReachabilityManager> weakSelf = std::static_pointer_cast<HTReachabilityManager>(shared_from_this());
    // The event-routing service answers the last user event time from any thread at once, so the
    // whole check runs on the main queue.
    FNQueue::main()->asyncAfter(duration, [weakSelf, generation, scheduled, interactedBefore, initialKeepAliveTime] {
        auto self = weakSelf.lock();
        if (!self || self->reachabilityExtensionGenerationCount_ != generation)
            return;
        const double lastUserEventTime = KLSHIDServicesLastUserEventTime();
        // Strictly later than the scheduling, so the touch that led to the activation does not
        // count as interaction.
        const bool interacted = scheduled < lastUserEventTime;
        const double sinceStart = FNClock::current().uptime() - initialKeepAliveTime;
        FNLog("%@ interactedSinceScheduling: %@, interactedBeforePing: %@, lastUserEventTime: %g, timeSinceStart: %g, "
              "initialKeepAliveTime: %g",
              "HTReachabilityManager", FNYesNo(interacted), FNYesNo(interactedBefore), lastUserEventTime, sinceStart,
              initialKeepAliveTime);
        const auto tunables = settings();
        if (interactedBefore && !interacted) {
            AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByTimeoutAfterInteraction", 1);
            self->deactivateReachabilityModeForObserver(nullptr);
        } else if (interacted) {
            self->_pingKeepAliveWithDurationInteractedBeforePingInitialKeepAliveTime(
                tunables->reachabilityInteractiveKeepAlive(), true, initialKeepAliveTime);
        } else if (tunables->reachabilityDefaultKeepAlive() - sinceStart < kKeepAliveSlack) {
            // Past the default keep-alive, or so close to it that a further ping would wait
            // for nothing.
            AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByFullTimeout", 1);
            self->deactivateReachabilityModeForObserver(nullptr);
        } else {
            self->_pingKeepAliveWithDurationInteractedBeforePingInitialKeepAliveTime(
                std::min(tunables->reachabilityInteractiveKeepAlive(),
                         tunables->reachabilityDefaultKeepAlive() - sinceStart),
                false, initialKeepAliveTime);
        }
    });
}

void HTReachabilityManager::_handleSignificantTimeChanged()
{
    // Sends the key again from the saved setting; temporary reasons do not show in it.
    AGClientSetValueForScalarKey("com.varnel.hearth.reachability.enabled", accessibilityDefaults()->allowReachability() ? 1 : 0);
}
