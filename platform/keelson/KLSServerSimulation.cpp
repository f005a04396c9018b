#include "keelson/KLSServerSimulation.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSApplicationStateMonitor.h"
#include "keelson/KLSBacklight.h"
#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSSystemNotification.h"
#include "keelson/KLSUserEventTimer.h"

#include <algorithm>
#include <cmath>

namespace {

bool isInterfaceOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4;
}

// Clamped into [0, 1]; nothing, with a log line, for a level that is not a number.
std::optional<float> brightnessLevel(float level, const char* what)
{
    if (std::isnan(level)) {
        FNLogError("Refusing a %s that is not a number", what);
        return std::nullopt;
    }
    return std::clamp(level, 0.0f, 1.0f);
}

} // namespace

std::string KLSServerCall::description() const
{
    std::string text = name + "(";
    for (std::size_t index = 0; index < arguments.size(); ++index)
        text += (index ? ", " : "") + arguments[index].description();
    return text + ")";
}

void PrintTo(const KLSServerCall& call, std::ostream* stream)
{
    *stream << call.description();
}

KLSServerSimulation::KLSServerSimulation()
    : userEventTimer_(std::make_shared<KLSUserEventTimer>()), backlight_(std::make_shared<KLSBacklight>())
{
}

KLSServerSimulation::~KLSServerSimulation()
{
    userEventTimer_->invalidate();
}

std::shared_ptr<KLSServerSimulation> KLSServerSimulation::sharedInstance()
{
    // Never destroyed: brightness transactions and overlays may reach it while the process ends.
    static auto* server = new std::shared_ptr<KLSServerSimulation>(std::make_shared<KLSServerSimulation>());
    static const FNProcessStateReset reset([] { (*server)->resetForTesting(); });
    return *server;
}

std::shared_ptr<KLSServerSimulation> KLSServerSimulation::recordingCall(std::string name,
                                                                        std::vector<FNValue> arguments)
{
    std::shared_ptr<KLSServerSimulation> server = sharedInstance();
    server->recordCall(std::move(name), std::move(arguments));
    return server;
}

void KLSServerSimulation::resetForTesting()
{
    userEventTimer_->resetForTesting();
    backlight_->resetForTesting();
    std::vector<std::shared_ptr<KLSDisplayRenderOverlay>> oldOverlays;
    {
        std::lock_guard lock(mutex_);
        oldOverlays = std::exchange(state_.overlays, {});
        state_ = State();
        calls_.clear();
        generation_ += 1;
    }
    for (const auto& overlay : oldOverlays)
        overlay->markDismissed(0);
}

void KLSServerSimulation::recordCall(std::string name, std::vector<FNValue> arguments)
{
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(arguments)});
}

std::vector<KLSServerCall> KLSServerSimulation::callsForTesting() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<KLSServerCall> KLSServerSimulation::callsNamedForTesting(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    std::vector<KLSServerCall> calls;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(calls),
                 [&](const KLSServerCall& call) { return call.name == name; });
    return calls;
}

void KLSServerSimulation::clearCallsForTesting()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// User input

void KLSServerSimulation::injectUserEvent()
{
    userEventTimer()->noteUserEvent();
}

bool KLSServerSimulation::injectTouch()
{
    {
        std::lock_guard lock(mutex_);
        if (state_.hidUILocked || state_.proximityReported) {
            FNLogDebug("Rejecting a touch: %s", state_.hidUILocked ? "the HID user interface is locked"
                                                                   : "an object is near the proximity sensor");
            return false;
        }
    }
    injectUserEvent();
    return true;
}

void KLSServerSimulation::injectButtonDown(int usagePage, int usage, const std::string& displayIdentifier)
{
    {
        std::lock_guard lock(mutex_);
        Button button{usagePage, usage, displayIdentifier};
        state_.cancelledButtons.erase(button);
        state_.buttonsDown.insert(std::move(button));
    }
    injectUserEvent();
}

bool KLSServerSimulation::injectButtonUp(int usagePage, int usage, const std::string& displayIdentifier)
{
    {
        std::lock_guard lock(mutex_);
        const Button button{usagePage, usage, displayIdentifier};
        if (state_.cancelledButtons.erase(button))
            return false;
        if (!state_.buttonsDown.erase(button)) {
            FNLogError("Ignoring the release of button %d/%d on display %s, which is not down", usagePage, usage,
                       displayIdentifier);
            return false;
        }
    }
    injectUserEvent();
    return true;
}

bool KLSServerSimulation::isButtonDown(int usagePage, int usage, const std::string& displayIdentifier) const
{
    std::lock_guard lock(mutex_);
    return state_.buttonsDown.contains({usagePage, usage, displayIdentifier});
}

void KLSServerSimulation::cancelButtonPress(int usagePage, int usage, const std::string& displayIdentifier)
{
    std::lock_guard lock(mutex_);
    Button button{usagePage, usage, displayIdentifier};
    if (state_.buttonsDown.erase(button))
        state_.cancelledButtons.insert(std::move(button));
}

void KLSServerSimulation::injectUserPresenceExpired()
{
    KLSPostSystemNotification(kKLSHIDServicesUserEventPresenceExpired);
}

void KLSServerSimulation::injectStackshotTaken()
{
    KLSPostSystemNotification(kKLSHIDServicesStackshotTaken);
}

// Proximity

void KLSServerSimulation::setProximityDetectionMode(int mode)
{
    bool changed = false;
    bool near = false;
    {
        std::lock_guard lock(mutex_);
        state_.proximityDetectionMode = mode;
        changed = updateProximityReportLocked();
        near = state_.proximityReported;
    }
    if (changed)
        postProximityReport(near);
}

void KLSServerSimulation::injectProximityChange(bool objectNear)
{
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        state_.objectNear = objectNear;
        changed = updateProximityReportLocked();
    }
    if (changed)
        postProximityReport(objectNear);
}

bool KLSServerSimulation::updateProximityReportLocked()
{
    const bool reported = state_.objectNear && state_.proximityDetectionMode != 0;
    return std::exchange(state_.proximityReported, reported) != reported;
}

void KLSServerSimulation::postProximityReport(bool near)
{
    KLSPostSystemNotification(kKLSHIDServicesProximityChangedNotification, near ? 1 : 0);
}

void KLSServerSimulation::setHIDUILockedState(bool locked, bool proximity)
{
    std::lock_guard lock(mutex_);
    state_.hidUILocked = locked;
    state_.hidUILockedProximity = proximity;
}

// Orientation

void KLSServerSimulation::setDeviceInterfaceOrientation(int orientation)
{
    if (!isInterfaceOrientation(orientation)) {
        FNLogError("Refusing the device interface orientation %d", orientation);
        return;
    }
    std::lock_guard lock(mutex_);
    state_.deviceInterfaceOrientation = orientation;
}

void KLSServerSimulation::lockOrientation(int orientation, bool userLock)
{
    if (!isInterfaceOrientation(orientation)) {
        FNLogError("Refusing to lock the orientation to %d", orientation);
        return;
    }
    std::lock_guard lock(mutex_);
    state_.lockedOrientation = orientation;
    state_.orientationUserLocked = userLock;
}

void KLSServerSimulation::unlockOrientation()
{
    std::lock_guard lock(mutex_);
    state_.lockedOrientation.reset();
    state_.orientationUserLocked = false;
}

void KLSServerSimulation::setDeviceOrientation(int orientation)
{
    FN_PARAMETER_ASSERT(orientation >= 1 && orientation <= 6);
    std::lock_guard lock(mutex_);
    state_.deviceOrientation = orientation;
    if (isInterfaceOrientation(orientation))
        state_.nonFlatDeviceOrientation = orientation;
}

// Switches and buttons

void KLSServerSimulation::setVolumeAndPowerButtonPrecedence(int precedence)
{
    if (precedence < 0 || precedence > 2) {
        FNLogError("Refusing the volume and power button precedence %d", precedence);
        return;
    }
    std::lock_guard lock(mutex_);
    state_.buttonPrecedence = precedence;
}

// Display

void KLSServerSimulation::setScreenBlanked(bool blanked)
{
    std::lock_guard lock(mutex_);
    state_.screenBlanked = blanked;
    state_.unblankAnnounced = false;
}

void KLSServerSimulation::noteWillUnblank(int)
{
    std::lock_guard lock(mutex_);
    state_.unblankAnnounced = true;
}

// Brightness

void KLSServerSimulation::setBrightness(float level, int options)
{
    const std::optional<float> clamped = brightnessLevel(level, "brightness level");
    if (!clamped)
        return;
    std::lock_guard lock(mutex_);
    state_.brightness = *clamped;
    if (options != 1)
        return;
    if (state_.openBrightnessTransactions > 0)
        state_.brightnessCommitPending = true;
    else
        state_.systemBrightness = *clamped;
}

void KLSServerSimulation::restoreSystemBrightness()
{
    std::lock_guard lock(mutex_);
    state_.brightness = state_.systemBrightness;
    state_.brightnessCommitPending = false;
}

std::shared_ptr<KLSDisplayBrightnessTransaction> KLSServerSimulation::beginBrightnessTransaction()
{
    std::lock_guard lock(mutex_);
    state_.openBrightnessTransactions += 1;
    return std::shared_ptr<KLSDisplayBrightnessTransaction>(new KLSDisplayBrightnessTransaction(generation_));
}

void KLSServerSimulation::endBrightnessTransaction(std::uint64_t generation)
{
    std::lock_guard lock(mutex_);
    if (generation != generation_)
        return;
    state_.openBrightnessTransactions -= 1;
    if (state_.openBrightnessTransactions == 0 && state_.brightnessCommitPending) {
        state_.systemBrightness = state_.brightness;
        state_.brightnessCommitPending = false;
    }
}

void KLSServerSimulation::setMinimumBrightnessLevel(float level, double)
{
    const std::optional<float> clamped = brightnessLevel(level, "minimum brightness level");
    if (!clamped)
        return;
    std::lock_guard lock(mutex_);
    state_.minimumBrightnessLevel = *clamped;
}

// Render overlays

std::shared_ptr<KLSDisplayRenderOverlay> KLSServerSimulation::showRenderOverlay(const std::string& name,
                                                                                const std::string& displayIdentifier)
{
    auto overlay = std::make_shared<KLSDisplayRenderOverlay>(name, displayIdentifier);
    std::lock_guard lock(mutex_);
    std::erase_if(state_.overlays, [&](const auto& shown) {
        return shown->displayIdentifier() == displayIdentifier && shown->markDismissed(0);
    });
    state_.overlays.push_back(overlay);
    return overlay;
}

std::shared_ptr<KLSDisplayRenderOverlay>
KLSServerSimulation::existingOverlayForDisplay(const std::string& displayIdentifier) const
{
    std::lock_guard lock(mutex_);
    auto found = std::find_if(state_.overlays.begin(), state_.overlays.end(),
                              [&](const auto& overlay) { return overlay->displayIdentifier() == displayIdentifier; });
    return found == state_.overlays.end() ? nullptr : *found;
}

void KLSServerSimulation::dismissOverlay(KLSDisplayRenderOverlay& overlay, double duration)
{
    if (!overlay.markDismissed(duration))
        return;
    std::lock_guard lock(mutex_);
    std::erase_if(state_.overlays, [&](const auto& shown) { return shown.get() == &overlay; });
}

void KLSServerSimulation::dismissAllOverlays()
{
    std::vector<std::shared_ptr<KLSDisplayRenderOverlay>> overlays;
    {
        std::lock_guard lock(mutex_);
        overlays = std::exchange(state_.overlays, {});
    }
    for (const auto& overlay : overlays)
        overlay->markDismissed(0);
}

// Application data stores

void KLSServerSimulation::setApplicationDataStorePrefetchedKeys(std::vector<std::string> keys)
{
    write(&State::prefetchedDataStoreKeys, std::move(keys));
}

std::vector<std::string> KLSServerSimulation::applicationDataStorePrefetchedKeys() const
{
    return read(&State::prefetchedDataStoreKeys);
}

// Application states

void KLSServerSimulation::postApplicationStateChange(const std::string& bundleIdentifier, std::uint32_t state)
{
    const FNValue info =
        FNValue::dictionary({{KLSApplicationStateDisplayIDKey, bundleIdentifier}, {KLSApplicationStateKey, state}});
    std::vector<std::shared_ptr<const ApplicationStateHandler>> handlers;
    {
        std::lock_guard lock(mutex_);
        state_.postedApplicationStates.push_back(info);
        for (const ApplicationStateMonitorEntry& entry : applicationStateMonitors_)
            if (entry.handler)
                handlers.push_back(entry.handler);
    }
    // Outside the lock: a handler may make or end monitors.
    for (const auto& handler : handlers)
        (*handler)(info);
}

std::vector<FNValue> KLSServerSimulation::postedApplicationStatesForTesting() const
{
    return read(&State::postedApplicationStates);
}

void KLSServerSimulation::addApplicationStateMonitor(const KLSApplicationStateMonitor* monitor)
{
    std::lock_guard lock(mutex_);
    applicationStateMonitors_.push_back({monitor, nullptr});
}

void KLSServerSimulation::setApplicationStateMonitorHandler(const KLSApplicationStateMonitor* monitor,
                                                            ApplicationStateHandler handler)
{
    std::lock_guard lock(mutex_);
    for (ApplicationStateMonitorEntry& entry : applicationStateMonitors_)
        if (entry.monitor == monitor)
            entry.handler = handler ? std::make_shared<const ApplicationStateHandler>(std::move(handler)) : nullptr;
}

void KLSServerSimulation::removeApplicationStateMonitor(const KLSApplicationStateMonitor* monitor)
{
    std::lock_guard lock(mutex_);
    std::erase_if(applicationStateMonitors_,
                  [&](const ApplicationStateMonitorEntry& entry) { return entry.monitor == monitor; });
}
