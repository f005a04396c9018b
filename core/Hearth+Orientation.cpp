/*
 * Turns device orientation events into the shell's interface orientation and tells observers,
 * displays, HID services and the lock manager about it. An event passes through the workspace
 * queue, is checked against the orientation lock and against later events, and ends in a change
 * that live disable assertions can still drop. Readers get a layered answer: a transient override
 * first, then the active alert, then the stored orientation. The same code decides which
 * foreground client receives orientation and proximity events. State that outlives a single Hearth
 * object sits in one process-wide record that belongs to the main thread.
 */
#include "core/Hearth.h"

#include "alerts/HTAlert.h"
#include "core/HTHUDController.h"
#include "core/HTActiveInterfaceOrientationObserver.h"
#include "core/HTDefaults.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "core/HTInterfaceOrientation.h"
#include "core/HTSetupManager.h"
#include "core/HTTransientActiveInterfaceOrientationRequester.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "device/HTBacklightController.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTPowerNotifications.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "gestures/HTReachabilityManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNWeakCollection.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplayServices.h"
#include "keelson/KLSHIDServices.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr const char* kShellBundleIdentifier = "com.varnel.hearth";
// Passed both when icon rotation is switched off and when it is allowed again, so the two calls
// name the same reason.
constexpr const char* kDisableOrientationChangeReason = "HTDisableActiveInterfaceOrientationChangeAssertion";
constexpr const char* kAccessoryExtendedModeNotification = "com.varnel.accolinkd.notify.extendedMode";

// Touched on the main thread only.
struct OrientationProcessState {
    // Each device orientation event takes the next number, and a queued handler compares its own
    // number with this one to learn whether a later event has arrived.
    std::uint64_t eventGeneration = 0;
    // Tells "nothing sent yet" apart from "sent no client and disabled", which the two fields
    // below cannot do with their initial values.
    bool orientationSettingsSent = false;
    std::optional<std::string> sentOrientationClient;
    bool sentOrientationEventsEnabled = false;
    std::optional<int> accessoryExtendedModeToken;
    // Set on the first registration attempt even if that attempt yields no token, so a failed
    // registration is not repeated until the state is reset.
    bool accessoryExtendedModeRegistered = false;
    bool accessoryExtendedMode = false;
};

OrientationProcessState& processState()
{
    // Allocated once and not destroyed at exit, so code that runs late in shutdown can still reach
    // it. A reset assigns new contents and leaves the address as it was.
    static OrientationProcessState* state = new OrientationProcessState;
    return *state;
}

void workspaceLog(const std::string& message)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "SHWorkspaceLog", message);
    FNLogDebug("%@", message);
}


// Scenes without a client process are left out as well, and the callers rely on that: they read
// clientProcess()->bundleIdentifier() without a null check.
std::vector<std::shared_ptr<SHScene>> foregroundScenesOfOtherProcesses()
{
    std::vector<std::shared_ptr<SHScene>> scenes;
    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        for (const auto& scene : manager->foregroundApplicationScenes())
            if (scene->clientProcess() && scene->clientProcess()->bundleIdentifier() != kShellBundleIdentifier)
                scenes.push_back(scene);
    return scenes;
}

} // namespace

bool HTUsesHardwareSwitchAsOrientationLock()
{
    return HTDefaults::localDefaults()->hardwareDefaults()->useHardwareSwitchAsOrientationLock();
}

bool HTDeviceHasRingerSwitch()
{
    return DQGetBoolAnswer("ringer-switch");
}

// Polls rather than subscribes: the stored mode moves only when this is called and check() answers
// true. Without a token it does nothing and the old mode stands.
void HTUpdateAccessoryExtendedModeState()
{
    OrientationProcessState& state = processState();
    auto center = FCNotifyCenter::sharedInstance();
    if (!state.accessoryExtendedModeRegistered) {
        state.accessoryExtendedModeRegistered = true;
        state.accessoryExtendedModeToken = center->registerCheck(kAccessoryExtendedModeNotification);
    }
    if (!state.accessoryExtendedModeToken || !center->check(*state.accessoryExtendedModeToken))
        return;
    // Only the value 1 means extended. A state that cannot be read becomes 0 and so counts as off.
    const bool mode = center->getState(*state.accessoryExtendedModeToken).value_or(0) == 1;
    // The new mode is stored before the notification goes out, so an observer that calls
    // accolinkIsInExtendedMode() gets the new value, and an unchanged mode posts nothing.
    if (std::exchange(state.accessoryExtendedMode, mode) != mode)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTAccolinkExtendedModeChangedNotification);
}

void HTResetInterfaceOrientationStateForTesting()
{
    // Every field returns to its default, so the next detection update sends its settings again
    // even if they equal the last ones, and the accessory notification is registered anew.
    processState() = OrientationProcessState();
}

namespace {
const FNProcessStateReset kResetOrientationState([] { HTResetInterfaceOrientationStateForTesting(); });
} // namespace

bool Hearth::accolinkIsInExtendedMode() const
{
    return processState().accessoryExtendedMode;
}

void Hearth::_handleDeviceOrientationChangedEvent(int orientation)
{
    // The number is taken when the event arrives, not when the handler runs. If events numbered 7
    // and 8 are both queued, the handler of 7 finds 8 in the counter and gives up, so only the
    // last orientation is applied.
    const std::uint64_t generation = ++processState().eventGeneration;
    auto workspace = HTMainWorkspace::_instanceIfExists();
    // The queue may hold the handler for longer than this object lives, so the handler keeps a
    // weak reference and does nothing once the object is gone.
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    auto run = [weakSelf, orientation, generation] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto lock = HTOrientationLockManager::sharedInstance();
        // The lock is read when the handler runs, so a lock taken while the event waited still
        // counts. An event that matches the locked orientation is let through.
        if (lock->isEffectivelyLocked() && lock->effectiveLockedOrientation() != orientation) {
            workspaceLog(FNFormat("Ignoring device orientation to: %d because we're device orientation locked to %d "
                                  "orientation.",
                                  orientation, lock->effectiveLockedOrientation()));
            return;
        }
        if (generation != processState().eventGeneration) {
            workspaceLog("Vetoing device change because another orientation event came in later and hasn't run yet.");
            return;
        }
        // The toolkit's handling: the device turns, and the interface follows where it rotates.
        // A device already in that orientation posts no turn, yet the applications in front may
        // stand otherwise (they came in while the orientation was held): they are asked again.
        if (PWDevice::currentDevice()->orientation() == orientation) {
            if (auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager())
                scenes->_deviceOrientationChanged(orientation);
        } else {
            PWDevice::currentDevice()->setOrientationAnimated(orientation, true);
        }
        // The interface value is worked out separately because it may differ from the device's: a
        // device that is not a tablet does not follow orientation 2, for example.
        self->noteInterfaceOrientationChangedDuration(self->interfaceOrientationForCurrentDeviceOrientation(),
                                                      self->windowRotationDuration());
    };
    auto event = SHWorkspaceEvent::eventWithNameHandler(FNFormat("DeviceOrientationChanged = %d", orientation), run);
    if (workspace)
        workspace->eventQueue()->executeOrAppendEvent(event);
    else
        run();
}

// The most recently pushed override wins over an alert, and an alert wins over the stored value.
// With 1 stored, an alert at 3 and an override at 4 the answer is 4; popping the override gives 3.
// An alert reporting 0 has no say.
int Hearth::activeInterfaceOrientation() const
{
    if (!activeInterfaceOrientationOverrideStack_.empty())
        return activeInterfaceOrientationOverrideStack_.back()->orientation();
    if (auto alert = HTWorkspaceActiveAlert(); alert && alert->interfaceOrientation() != 0)
        return alert->interfaceOrientation();
    return activeInterfaceOrientation_;
}

// Central path for a change of the stored orientation. Observers hear "will" while the old value
// is still stored and "did" once the new one is, with the other services updated in between. A
// forced call runs all this even for an equal orientation, and the old and new values are then the
// same.
void Hearth::noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForce(int orientation, double duration,
                                                                               bool updateMirroredDisplays, bool force)
{
    // A change that arrives while an assertion is held is dropped, not saved for later, and force
    // does not get past this. Catching up is left to the removal of the last assertion.
    if (disableActiveOrientationChangeAssertions_ && disableActiveOrientationChangeAssertions_->count() > 0) {
        std::string held;
        for (const auto& assertion : disableActiveOrientationChangeAssertions_->allObjects())
            held += (held.empty() ? "" : ", ") + assertion->description();
        FNLogDebug("Attempt to change active interface orientation, but changes temporarily disabled due to assertions "
              "held: %@",
              "(" + held + ")");
        return;
    }
    if (force || orientation != activeInterfaceOrientation_) {
        FNLogDebug("Active interface orientation changing from %d to %d.", activeInterfaceOrientation_, orientation);
        // Iterates over a copy, because an observer may add or remove observers during the call,
        // which would invalidate iterators into the member. One removed midway is still called in
        // this round.
        for (const auto& observer : std::vector(activeInterfaceOrientationObservers_))
            observer->activeInterfaceOrientationWillChangeToOrientation(orientation);
        noteActiveInterfaceOrientationWillChangeToOrientation(orientation);
        // The previous value is kept because the "did" callbacks need it after the member has been
        // overwritten.
        const int from = std::exchange(activeInterfaceOrientation_, orientation);
        if (HTDefaults::localDefaults()->rotationDefaults()->isVideoRotationEnabled())
            // The simulated device has no accessory port, so there is no power to configure.
            FNLog("No accessory service");
        if (KLSDisplayServicesDisplayIsTethered())
            KLSDisplayServicesSetTetheredDisplayOrientation(orientation);
        HTHUDController::sharedHUDController()->reorientHUDIfNeeded(duration > 0);
        if (updateMirroredDisplays)
            updateMirroredDisplayOrientation();
        HTSetHIDDeviceInterfaceOrientation(orientation);
        // Uses the layered answer rather than the parameter, so while an override or alert is in
        // force the lock manager receives that orientation, although the HID services above were
        // given the new stored one.
        HTOrientationLockManager::sharedInstance()->activeInterfaceOrientationDidChange(activeInterfaceOrientation());
        // A forced pass does not count as a reason to wake the display, nor does a change before
        // boot has completed.
        if (!force && HTWorkspaceIsSystemBootComplete())
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetIdleTimerAndUndim(true);
        HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
        for (const auto& observer : std::vector(activeInterfaceOrientationObservers_))
            observer->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
                orientation, duration, from);
        noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(orientation, duration,
                                                                                                  from);
    }
    // Stands outside the block so that mirrored displays are also brought into line when the
    // orientation itself did not change.
    if (updateMirroredDisplays)
        updateMirroredDisplayOrientation();
}

// Reports an alert's rotation to the same observers without touching the stored orientation, which
// is the shell's own and is what they receive as the "from" value. Only the active alert is heard.
// Unlike the shell's own change, this does not consult the disable assertions, and each observer
// gets "will" and "did" back to back.
void Hearth::noteAlertViewWillChangeInterfaceOrientationDuration(const std::shared_ptr<HTAlert>& alert, int orientation,
                                                                 double duration)
{
    if (!alert || alert != HTWorkspaceActiveAlert())
        return;
    for (const auto& observer : std::vector(activeInterfaceOrientationObservers_)) {
        observer->activeInterfaceOrientationWillChangeToOrientation(orientation);
        observer->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
            orientation, duration, activeInterfaceOrientation_);
    }
    noteActiveInterfaceOrientationWillChangeToOrientation(orientation);
    noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(orientation, duration,
                                                                                              activeInterfaceOrientation_);
}

void Hearth::addActiveOrientationObserver(const std::shared_ptr<HTActiveInterfaceOrientationObserver>& observer)
{
    // Null and duplicates are ignored, so an observer is called once per change however often it
    // was added, and one removal is enough. The list holds shared pointers and keeps observers
    // alive until they are removed.
    if (observer && std::find(activeInterfaceOrientationObservers_.begin(), activeInterfaceOrientationObservers_.end(),
                              observer) == activeInterfaceOrientationObservers_.end())
        activeInterfaceOrientationObservers_.push_back(observer);
}

void Hearth::removeActiveOrientationObserver(const std::shared_ptr<HTActiveInterfaceOrientationObserver>& observer)
{
    std::erase(activeInterfaceOrientationObservers_, observer);
}

// A reason owns at most one entry, and pushing it again moves it to the top. After 3 for "a", 4
// for "b" and 1 for "a", the stack holds 4 for "b" and then 1 for "a", so the active orientation
// is 1. Neither push nor pop tells the observers.
void Hearth::pushTransientActiveInterfaceOrientationForReason(int orientation, const std::string& reason)
{
    popTransientActiveInterfaceOrientationForReason(reason);
    activeInterfaceOrientationOverrideStack_.push_back(
        std::make_shared<HTTransientActiveInterfaceOrientationRequester>(orientation, reason));
}

void Hearth::popTransientActiveInterfaceOrientationForReason(const std::string& reason)
{
    // Removes by reason, wherever the entry stands in the stack, so holders may let go in any
    // order. An unknown reason changes nothing.
    std::erase_if(activeInterfaceOrientationOverrideStack_,
                  [&](const auto& requester) { return requester->reason() == reason; });
}

void Hearth::addDisableActiveInterfaceOrientationChangeAssertion(const std::shared_ptr<FNObject>& assertion)
{
    // The collection is weak, so this list does not keep an assertion alive; whoever asks for the
    // hold must keep the object.
    if (!disableActiveOrientationChangeAssertions_)
        disableActiveOrientationChangeAssertions_ = std::make_shared<FNWeakCollection<FNObject>>();
    if (!assertion || disableActiveOrientationChangeAssertions_->contains(assertion.get()))
        return;
    // Must be read before the add, since afterwards the collection is no longer empty. Icon
    // rotation is switched off only on the step from none to one.
    const bool first = !hasDisableActiveInterfaceOrientationChangeAssertions();
    disableActiveOrientationChangeAssertions_->add(assertion);
    if (first)
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->setAllowIconRotationForReason(false, kDisableOrientationChangeReason);
}

void Hearth::removeDisableActiveInterfaceOrientationChangeAssertion(const FNObject* assertion)
{
    // An assertion that is not listed ends here, so a second removal does not trigger another
    // orientation update.
    if (!disableActiveOrientationChangeAssertions_ || !disableActiveOrientationChangeAssertions_->contains(assertion))
        return;
    disableActiveOrientationChangeAssertions_->remove(assertion);
    if (hasDisableActiveInterfaceOrientationChangeAssertions())
        return;
    // Runs only after the last assertion has left the collection, because a change made while one
    // remained would be dropped. This picks up turns that were ignored during the hold.
    updateNativeOrientation();
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->setAllowIconRotationForReason(true, kDisableOrientationChangeReason);
}

bool Hearth::hasDisableActiveInterfaceOrientationChangeAssertions() const
{
    return disableActiveOrientationChangeAssertions_ && !disableActiveOrientationChangeAssertions_->isEmpty();
}

bool Hearth::_statusBarOrientationFollowsWindow(const std::shared_ptr<PWWindow>& window) const
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return controller && window && window == controller->window();
}

void Hearth::updateNativeOrientationAndMirroredDisplays(bool updateMirroredDisplays)
{
    updateNativeOrientationWithOrientationUpdateMirroredDisplays(interfaceOrientationForCurrentDeviceOrientation(),
                                                                 updateMirroredDisplays);
}

void Hearth::updateNativeOrientationWithOrientationUpdateMirroredDisplays(int orientation, bool updateMirroredDisplays)
{
    // The device is turned without animation and the change is noted with duration 0, so both
    // sides agree that nothing animates.
    PWDevice::currentDevice()->setOrientationAnimated(orientation, false);
    noteInterfaceOrientationChangedDurationUpdateMirroredDisplays(orientation, 0, updateMirroredDisplays);
}

void Hearth::updateMirroredDisplayOrientation()
{
    // Takes the layered answer, so mirrored displays follow an override or alert and not just the
    // stored orientation.
    KLSDisplayServicesSetMirroredDisplayOrientation(activeInterfaceOrientation());
}

bool Hearth::supportsPortraitUpsideDownOrientation() const
{
    return HTDeviceIsTablet();
}

// Answers 1 for a tablet, 2 for a phone whose reference height is above 667, and 0 for everything
// else, including an unknown device class. A height of 736 gives 2, while exactly 667 gives 0. The
// orientation methods below treat 0 as a home screen that does not rotate.
int Hearth::homeScreenRotationStyle() const
{
    // One read of the device class for both questions: icon layout asks this for every icon.
    const std::optional<std::string> deviceClass = HTPlatformController::sharedInstance()->deviceClass();
    if (deviceClass == "tablet")
        return 1;
    if (deviceClass == "phone")
        return PWScreen::mainScreen()->_referenceBounds().size.height > 667 ? 2 : 0;
    return 0;
}

// Returns 0 when the home screen does not rotate, which leaves the choice of a fallback to the
// caller.
int Hearth::_currentNonFlatDeviceOrientation() const
{
    const int style = homeScreenRotationStyle();
    const int device = KLSHIDServicesGetCurrentDeviceOrientation();
    // A reading outside 1 to 4 names no usable orientation, so style 2 keeps what is on screen:
    // the layout's orientation if an application is current, otherwise the stored one. With a
    // reading of 5 and an application laid out at 3, the answer is 3. If that source gives 0, the
    // HID service is asked below.
    if (style == 2 && (device < 1 || device > 4)) {
        int answer = activeInterfaceOrientation_;
        if (HTWorkspaceCurrentApplication())
            if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
                answer = manager->layoutController()->layoutOrientation();
        if (answer != 0)
            return answer;
    }
    if (style == 0)
        return 0;
    return KLHIDServicesGetNonFlatDeviceOrientation();
}

int Hearth::interfaceOrientationForCurrentDeviceOrientation() const
{
    const int style = homeScreenRotationStyle();
    // Setup mode pins rotating devices to 1. Style 0 needs no such check, because it ends up at 1
    // anyway.
    if (style != 0 && HTSetupManager::sharedInstance()->isInSetupMode())
        return 1;
    int orientation = _currentNonFlatDeviceOrientation();
    // No reading means 1 for a home screen that does not rotate, and otherwise the orientation
    // already active, overrides and alerts included.
    if (orientation == 0)
        orientation = style == 0 ? 1 : activeInterfaceOrientation();
    // Without upside-down support, a reading of 2 leaves the interface where it stands: with 3
    // stored, the answer is 3. If 2 itself is stored, returning it would keep the unsupported
    // orientation, so the answer is 1.
    if (orientation == 2 && !supportsPortraitUpsideDownOrientation())
        return activeInterfaceOrientation_ == 2 ? 1 : activeInterfaceOrientation_;
    return orientation;
}

double Hearth::windowRotationDuration() const
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const bool foreground = manager && !manager->foregroundApplicationScenes().empty();
    // With no application scene in front, or no scene manager, a fixed 0.4 replaces the toolkit's
    // duration.
    return foreground ? PWApplication::windowRotationDuration() : 0.4;
}

void Hearth::setProximityEventsEnabled(bool enabled)
{
    if (std::exchange(proximityEventsEnabled_, enabled) != enabled)
        updateProximitySettings();
}

void Hearth::setExpectsFaceContactInLandscape(bool expects, bool inLandscape)
{
    // Applies only when an existing expectation ends, and comes before the fields change, so the
    // hold is already set when the settings are updated below.
    if (expectsFaceContact_ && !expects)
        HTSetRejectedInputUpdatesHeldWhileInProximity(true);
    const bool changed = expectsFaceContact_ != expects || expectsFaceContactInLandscape_ != inLandscape;
    expectsFaceContact_ = expects;
    expectsFaceContactInLandscape_ = inLandscape;
    if (changed)
        updateRejectedInputSettings();
}

// The first foreground scene that has bit 0 set in its detection modes becomes the client, ahead
// of the shell's own wish. Modes 1 and 3 qualify, 2 does not. If neither a scene nor the shell
// wants events, the client is cleared.
void Hearth::updateProximitySettings()
{
    for (const auto& scene : foregroundScenesOfOtherProcesses())
        if (scene->clientSettings()->proximityDetectionModes() & 1) {
            KLSHIDServicesSetProximityEventsClient(scene->clientProcess()->bundleIdentifier(), 5);
            return;
        }
    KLSHIDServicesSetProximityEventsClient(
        proximityEventsEnabled_ ? std::optional<std::string>(kShellBundleIdentifier) : std::nullopt, 5);
}

// Picks one client for orientation events: the active alert through the shell, then an application
// scene, then the shell itself. Must be called again whenever one of these changes, as it only
// takes a snapshot.
void Hearth::updateOrientationDetectionSettings()
{
    std::optional<std::string> client;
    bool enabled = false;
    std::string kind;
    if (auto alert = HTWorkspaceActiveAlert()) {
        client = kShellBundleIdentifier;
        enabled = alert->orientationChangedEventsEnabled();
        kind = " (alert)";
    } else {
        bool claimed = false;
        for (const auto& scene : foregroundScenesOfOtherProcesses()) {
            if (!scene->settings() || !scene->settings()->deviceOrientationEventsEnabled())
                continue;
            // A scene whose settings allow orientation events shuts the shell out even if its
            // client does not want them. The search goes on for one that does: if A declines and B
            // accepts, B becomes the client; if all decline, events are off.
            claimed = true;
            client = scene->clientProcess()->bundleIdentifier();
            if (scene->clientSettings()->deviceOrientationEventsEnabled()) {
                enabled = true;
                break;
            }
        }
        if (!claimed) {
            client = kShellBundleIdentifier;
            enabled = wantsOrientationEvents_;
            kind = " (app)";
        }
    }
    // With events off the client no longer matters. Clearing it makes all disabled results equal,
    // so switching between two uninterested applications sends nothing new.
    if (!enabled)
        client.reset();
    OrientationProcessState& state = processState();
    // Skips the call to the HID services when nothing differs from what was last sent. The flag
    // lets the first call through even if its result is "no client, disabled".
    if (state.orientationSettingsSent && state.sentOrientationClient == client &&
        state.sentOrientationEventsEnabled == enabled)
        return;
    KLSHIDServicesSetOrientationEventsClient(client, enabled, 16);
    state.orientationSettingsSent = true;
    state.sentOrientationClient = client;
    state.sentOrientationEventsEnabled = enabled;
    FNLogDebug("%s - The top thing is %@ and he wants orientation events: %@ _wantsOrientationEvents: %@",
               "-[Hearth updateOrientationDetectionSettings]", client.value_or("nil") + kind, enabled ? "YES" : "NO",
               wantsOrientationEvents_ ? "YES" : "NO");
}

void Hearth::_reportHolds(FNHoldReport& report) const
{
    for (const auto& requester : activeInterfaceOrientationOverrideStack_)
        report.add("transient active orientation", requester->reason());
    if (!disableActiveOrientationChangeAssertions_)
        return;
    // The collection accepts any FNObject, so the cast picks out those that carry a reason; the
    // others hold the orientation just the same but are missing from the report.
    for (const auto& assertion : disableActiveOrientationChangeAssertions_->allObjects())
        if (const auto* disabling = dynamic_cast<const HTDisableActiveInterfaceOrientationChangeAssertion*>(assertion.get()))
            report.add("active orientation change disabled", disabling->reason());
}
