/*
 * Keeps the precedence between the volume and power buttons current and tracks which application
 * is recording audio. For the buttons, state is read on the main thread, turned into a number on
 * volumePowerQueue_ and carried back to the main queue, where it is stored and passed to the HID
 * services. Launch waits for the first answer; later notifications rerun the computation. For
 * audio, the observers held in audioSystemObservations_ feed _recordingStateChanged, which moves
 * the recording mark between applications, publishes the pid and manages the status bar assertion.
 */
#include "core/Hearth.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/AQSystemController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "core/HTNotifications.h"
#include "hearthservices/HTSNowRecording.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>

namespace {

// What the precedence is computed from, gathered on the main thread.
struct PrecedenceState {
    // All four start false, so an input that is not gathered counts as "no". An unlocked device
    // with no registered applications therefore gets precedence 1.
    bool locked = false;
    bool screenOn = false;
    bool otherAlertActive = false;
    bool frontApplicationTakesBoth = false;
};

// Unlocked, the front application alone decides between 0 and 1 and the audio system is not asked.
// Locked and silent gives 2. Locked with audio playing gives 1 if the screen is on or another
// alert is active, otherwise 2.
unsigned precedenceFor(const PrecedenceState& state)
{
    if (!state.locked)
        return state.frontApplicationTakesBoth ? 0 : 1;
    // The audio system may block, so it is asked here, off the main thread.
    const bool playing = AQSystemController::sharedAQSystemController()
                             ->attributeForKey(AQSystemController_AudioIsPlayingSomewhereAttribute)
                             .boolValue();
    if (!playing)
        return 2;
    return state.screenOn || state.otherAlertActive ? 1 : 2;
}

void setApplicationRecording(const std::shared_ptr<HTApplication>& application, bool recording)
{
    HTWorkspaceSetApplicationRecordingAudio(application, recording);
}

} // namespace

// Button precedence

bool Hearth::_shouldHandleVolumeAndPowerButtonPriorities() const
{
    return DQGetBoolAnswer("volume-button-precedence");
}

// Only the copied PrecedenceState crosses to volumePowerQueue_, so the singletons and registration
// lists are read here, on the caller's thread. The handler runs on that queue; one that touches
// Hearth's fields has to hop back to the main queue itself.
void Hearth::_computeVolumeButtonsHavePrecedenceWithHandler(std::function<void(unsigned)> handler)
{
    PrecedenceState state;
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    state.locked = lockScreen && lockScreen->isUILocked();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    state.screenOn = backlight && backlight->screenIsOn();
    // With the screen on, precedenceFor gives the same result whatever the alert state, so the
    // lookup is skipped. A locked state implies that lockScreen is not null, which is why it is
    // dereferenced below without another check.
    if (state.locked && !state.screenOn) {
        auto active = HTWorkspaceActiveAlert();
        state.otherAlertActive =
            active && active != std::static_pointer_cast<HTAlert>(lockScreen->lockScreenViewController());
    }
    // Both lists have to be non-empty before front() is called on them, since front() on an empty
    // container is undefined.
    if (!state.locked && !appsRegisteredForLockButtonEvents_.empty() && !appsRegisteredForVolumeEvents_.empty()) {
        const auto& first = appsRegisteredForLockButtonEvents_.front();
        const auto foreground = HTWorkspaceForegroundApplications();
        // The same application must head both lists and also be in the foreground. If A heads both
        // but only B is in the foreground, this stays false and the precedence is 1, not 0.
        state.frontApplicationTakesBoth =
            first == appsRegisteredForVolumeEvents_.front() &&
            std::any_of(foreground.begin(), foreground.end(),
                        [&first](const std::shared_ptr<HTApplication>& application) { return application == first; });
    }
    volumePowerQueue_->async([state, handler = std::move(handler)] { handler(precedenceFor(state)); });
}

void Hearth::_mainQueue_applyVolumeAndPowerButtonPriorities(unsigned precedence)
{
    // Later answers are compared with this stored copy, so it has to change together with the
    // value given to the HID services. If they drifted apart, a needed update would be skipped as
    // already in force.
    volumeAndLockButtonPrecedence_ = precedence;
    KLSHIDServicesSetVolumeAndPowerButtonPrecedence(int(precedence));
}

// Applies the first answer without comparing it, so the HID services receive a value even when it
// equals what the field already holds. The caller is blocked until the audio query is done, and
// must not be on volumePowerQueue_, which would then wait for itself.
void Hearth::_initializeVolumeAndPowerButtonPriorities()
{
    auto computed = std::make_shared<unsigned>(0);
    // The handler writes on the computing queue and the caller reads only after the sync below, so
    // the two accesses cannot overlap.
    _computeVolumeButtonsHavePrecedenceWithHandler([computed](unsigned precedence) { *computed = precedence; });
    // Waits for the queue's answer: everything queued before the empty block has run after it.
    volumePowerQueue_->sync([] {});
    _mainQueue_applyVolumeAndPowerButtonPriorities(*computed);
}

void Hearth::_updateVolumeAndPowerButtonPrioritiesForNotification()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // The answer is compared with the precedence in force on the main queue, not on the
    // computing queue: an earlier answer may still be on its way there, and skipping against a
    // value about to be replaced would leave a stale precedence in force.
    _computeVolumeButtonsHavePrecedenceWithHandler([weakSelf](unsigned precedence) {
        FNQueue::main()->async([weakSelf, precedence] {
            // The weak pointer is locked only here, so an answer still in flight does not keep
            // Hearth alive and is dropped once it is gone.
            auto self = weakSelf.lock();
            if (self && precedence != self->volumeAndLockButtonPrecedence_)
                self->_mainQueue_applyVolumeAndPowerButtonPriorities(precedence);
        });
    });
}

void Hearth::_launchInitializeButtonPriorities()
{
    if (!_shouldHandleVolumeAndPowerButtonPriorities())
        return;
    // The first value is in force before any observer is added, so notification-driven updates
    // have a computed value to compare with.
    _initializeVolumeAndPowerButtonPriorities();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    // Every name leads to the same full recomputation, so the handler need not know what changed.
    // A burst of them is harmless: answers equal to the current precedence are dropped on the main
    // queue.
    for (const char* name : {HTDeviceLockStateChangedNotification, HTBacklightLevelChangedNotification,
                             HTBacklightFadeFinishedNotification, HTFrontmostDisplayChangedNotification,
                             "HTApplicationsRegisteredForVolumeButtonEventsChangedNotification",
                             "HTApplicationsRegisteredForLockButtonEventsChangedNotification"})
        center->addObserverForName(weakSelf, name, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_updateVolumeAndPowerButtonPrioritiesForNotification();
        });
}

// The audio route and recording

void Hearth::systemControllerRouteChanged()
{
    HTSetRejectedInputUpdatesHeldWhileInProximity(true);
    updateRejectedInputSettings();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(false);
}

void Hearth::_registerForAQSystemControllerNotifications()
{
    auto audio = AQSystemController::sharedAQSystemController();
    // The notifications report changes only, so a recording already under way is picked up by
    // asking once. A missing attribute reads as 0, which the check below treats as nobody
    // recording.
    const std::int64_t pid = audio->attributeForKey(AQSystemController_IsSomeoneRecordingAttribute).integerValue(0);
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (pid > 0 && registry)
        if (auto application = registry->applicationWithPid(std::int32_t(pid))) {
            nowRecordingApp_ = application;
            setApplicationRecording(application, true);
        }

    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    audioSystemObservations_.push_back(center->addObserverForName(
        AQSystemController_RecordingStateDidChangeNotification, audio, nullptr, [weakSelf](const auto& notification) {
            if (auto self = weakSelf.lock())
                self->_recordingStateChanged(notification);
        }));
    audioSystemObservations_.push_back(center->addObserverForName(
        AQController_ServerConnectionDiedNotification, audio, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_mediaServerConnectionDied();
        }));
    // Playing audio is an input only to the button precedence, so this observer is added only when
    // the device answers that it handles it.
    if (_shouldHandleVolumeAndPowerButtonPriorities())
        audioSystemObservations_.push_back(center->addObserverForName(
            AQSystemController_SomeClientIsPlayingDidChangeNotification, audio, nullptr, [weakSelf](const auto&) {
                if (auto self = weakSelf.lock())
                    self->_updateVolumeAndPowerButtonPrioritiesForNotification();
            }));
}

void Hearth::_unregisterForAQSystemControllerNotifications()
{
    audioSystemObservations_.clear();
}

void Hearth::_mediaServerConnectionDied()
{
    // The old observations go first; registering again on top of them would leave two sets, and
    // each recording change would be handled twice. Registering also asks afresh who is recording.
    _unregisterForAQSystemControllerNotifications();
    _registerForAQSystemControllerNotifications();
}

void Hearth::_recordingStateChanged(const std::shared_ptr<FNNotification>& notification)
{
    const FNValue info = notification ? notification->userInfo() : FNValue();
    const bool recording = info[AQSystemController_RecordingStateNotificationParameter].boolValue();
    const auto pid = std::int32_t(info[AQSystemController_RecordingClientPIDNotificationParameter].integerValue(0));
    // The previous application loses its mark on every change, even if it is the one still
    // recording; it is then marked again below. Emptying the field first means a stop leaves no
    // stale application behind.
    if (auto previous = std::exchange(nowRecordingApp_, nullptr))
        setApplicationRecording(previous, false);

    auto registry = HTApplicationController::sharedInstanceIfExists();
    // When recording has stopped the pid is not looked up, so application is null and the cleanup
    // branch below runs. An unknown pid ends the same way.
    auto application = recording && registry ? registry->applicationWithPid(pid) : nullptr;
    if (application) {
        setApplicationRecording(application, true);
        nowRecordingApp_ = application;
    }
    // A system application keeps its recording mark and stays in nowRecordingApp_, but for the
    // status bar and the published pid it counts as no recording: the assertion is removed and the
    // pid becomes 0.
    if (!application || application->isSystemApplication()) {
        _removeRecordingStatusBarStyleOverrideAssertion();
        HTSSetNowRecordingPid(0);
        return;
    }
    HTSSetNowRecordingPid(pid);
    if (recordingStatusBarStyleOverrideAssertion_ || !application->supportsAudioBackgroundMode())
        return;
    auto assertion = std::make_shared<HTSStatusBarStyleOverridesAssertion>(4, pid, true, false);
    assertion->setStatusString(application->displayName());
    // Stored before it is acquired, so an invalidation that follows finds it in the field and can
    // clear it.
    recordingStatusBarStyleOverrideAssertion_ = assertion;
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    assertion->acquireWithHandlerInvalidationHandler(
        [](bool acquired) {
            if (!acquired)
                FNLogDebug("Failed to acquire status bar style override assertion for recording");
        },
        [weakSelf] {
            // The handler may be called on another thread, so the field is touched only after a
            // hop to the main queue.
            FNQueue::main()->async([weakSelf] {
                if (auto self = weakSelf.lock())
                    self->_removeRecordingStatusBarStyleOverrideAssertion();
            });
        });
}

void Hearth::_removeRecordingStatusBarStyleOverrideAssertion()
{
    // The field is emptied before invalidate() is called, so the removal that the invalidation
    // handler queues finds null and does nothing if no new assertion has been stored meanwhile.
    if (auto assertion = std::exchange(recordingStatusBarStyleOverrideAssertion_, nullptr))
        assertion->invalidate();
}

void Hearth::_launchRegisterForAudioSystem()
{
    _registerForAQSystemControllerNotifications();
}
