#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class KLSApplicationStateMonitor;
class KLSBacklight;
class KLSDisplayBrightnessTransaction;
class KLSDisplayRenderOverlay;
class KLSUserEventTimer;

// One call the shell made to the server, with its arguments.
struct KLSServerCall {
    std::string name;
    std::vector<FNValue> arguments;

    bool operator==(const KLSServerCall&) const = default;
    // "Name(argument, argument)".
    std::string description() const;
};
void PrintTo(const KLSServerCall& call, std::ostream* stream);

// The event-routing and display server, simulated in the process: the KLS functions record every
// call here and act on this state; tests and the simulated device set the hardware's state and
// inject the input and notifications the real server would deliver. Thread-safe.
class KLSServerSimulation : public FNObject {
public:
    KLSServerSimulation();
    ~KLSServerSimulation() override;

    static std::shared_ptr<KLSServerSimulation> sharedInstance();
    // Back to a server that has just started: default state, no calls, no overlays, no countdown.
    void resetForTesting();

    // The shared server, after recording the call (how every KLS function begins).
    static std::shared_ptr<KLSServerSimulation> recordingCall(std::string name, std::vector<FNValue> arguments = {});
    // The record of calls, in the order made.
    void recordCall(std::string name, std::vector<FNValue> arguments = {});
    std::vector<KLSServerCall> callsForTesting() const;
    std::vector<KLSServerCall> callsNamedForTesting(std::string_view name) const;
    void clearCallsForTesting();

    // The same objects for the life of the process, also across resets.
    const std::shared_ptr<KLSUserEventTimer>& userEventTimer() const { return userEventTimer_; }
    const std::shared_ptr<KLSBacklight>& backlight() const { return backlight_; }

    // User input. Any user event reaches the idle clock; a touch is rejected (answering false)
    // while the shell has the HID user interface locked or an object is reported near the
    // proximity sensor. A button press and its release are user events; a release after the
    // press was cancelled reaches no one and answers false, as does one without a press.
    void injectUserEvent();
    bool injectTouch();
    void injectButtonDown(int usagePage, int usage, const std::string& displayIdentifier);
    bool injectButtonUp(int usagePage, int usage, const std::string& displayIdentifier);
    bool isButtonDown(int usagePage, int usage, const std::string& displayIdentifier) const;
    void cancelButtonPress(int usagePage, int usage, const std::string& displayIdentifier);

    // Other notifications the server posts.
    void injectUserPresenceExpired();
    void injectStackshotTaken();

    // Proximity: an object near the sensor is reported (kKLSHIDServicesProximityChangedNotification
    // with state 1) only while detection is on (any mode but 0); each change of what is reported
    // is posted.
    void setProximityDetectionMode(int mode);
    int proximityDetectionMode() const { return read(&State::proximityDetectionMode); }
    void injectProximityChange(bool objectNear);
    bool isObjectInProximity() const { return read(&State::proximityReported); }

    void setHIDUILockedState(bool locked, bool proximity);
    bool isHIDUILocked() const { return read(&State::hidUILocked); }
    // The proximity state the shell sent with the locked state.
    bool hidUILockedProximity() const { return read(&State::hidUILockedProximity); }
    void setPocketTouchesExpected(bool expected) { write(&State::pocketTouchesExpected, expected); }
    bool pocketTouchesExpected() const { return read(&State::pocketTouchesExpected); }

    // Orientation: 1 portrait, 2 upside down, 3 and 4 landscape; the device also lies 5 face up
    // and 6 face down.
    void setDeviceInterfaceOrientation(int orientation);
    int deviceInterfaceOrientation() const { return read(&State::deviceInterfaceOrientation); }
    void lockOrientation(int orientation, bool userLock);
    void unlockOrientation();
    std::optional<int> lockedOrientation() const { return read(&State::lockedOrientation); }
    bool isOrientationUserLocked() const { return read(&State::orientationUserLocked); }
    void setDeviceOrientation(int orientation);
    int deviceOrientation() const { return read(&State::deviceOrientation); }
    int nonFlatDeviceOrientation() const { return read(&State::nonFlatDeviceOrientation); }

    // Switches and buttons.
    void setRingerSwitchMuted(bool muted) { write(&State::ringerMuted, muted); }
    bool isRingerSwitchMuted() const { return read(&State::ringerMuted); }
    void setSmartCoverClosed(bool closed) { write(&State::smartCoverClosed, closed); }
    bool isSmartCoverClosed() const { return read(&State::smartCoverClosed); }
    void setVolumeAndPowerButtonPrecedence(int precedence);
    int volumeAndPowerButtonPrecedence() const { return read(&State::buttonPrecedence); }

    // Display. Announcing an unblank holds until the screen is unblanked or blanked again.
    void setScreenBlanked(bool blanked);
    bool isScreenBlanked() const { return read(&State::screenBlanked); }
    void noteWillUnblank(int options);
    bool isUnblankAnnounced() const { return read(&State::unblankAnnounced); }
    void setDisplayTethered(bool tethered) { write(&State::displayTethered, tethered); }
    bool isDisplayTethered() const { return read(&State::displayTethered); }
    void setTetherPrefsNeedImmediateUpdate(bool needed) { write(&State::tetherPrefsNeedImmediateUpdate, needed); }
    bool tetherPrefsNeedImmediateUpdate() const { return read(&State::tetherPrefsNeedImmediateUpdate); }

    // Brightness, 0 to 1. Setting it with options 1 makes it the user's (system) brightness, at
    // once or, while a brightness transaction is open, when the last one ends; restoring goes back
    // to the system brightness.
    void setBrightness(float level, int options);
    float brightness() const { return read(&State::brightness); }
    float systemBrightness() const { return read(&State::systemBrightness); }
    void restoreSystemBrightness();
    std::shared_ptr<KLSDisplayBrightnessTransaction> beginBrightnessTransaction();
    int openBrightnessTransactionCount() const { return read(&State::openBrightnessTransactions); }
    void setMinimumBrightnessLevel(float level, double fadeSeconds);
    float minimumBrightnessLevel() const { return read(&State::minimumBrightnessLevel); }
    void setAutoBrightnessEnabled(bool enabled) { write(&State::autoBrightnessEnabled, enabled); }
    bool isAutoBrightnessEnabled() const { return read(&State::autoBrightnessEnabled); }

    // Render overlays: showing one on a display replaces the one shown there.
    std::shared_ptr<KLSDisplayRenderOverlay> showRenderOverlay(const std::string& name,
                                                               const std::string& displayIdentifier);
    std::shared_ptr<KLSDisplayRenderOverlay> existingOverlayForDisplay(const std::string& displayIdentifier) const;
    void dismissOverlay(KLSDisplayRenderOverlay& overlay, double duration);
    void dismissAllOverlays();

    // Application data stores: the keys to hand over with a store.
    void setApplicationDataStorePrefetchedKeys(std::vector<std::string> keys);
    std::vector<std::string> applicationDataStorePrefetchedKeys() const;

    // Application states: the change reaches the handler of every live monitor, in the order the
    // monitors were made, on the posting thread, as a dictionary of KLSApplicationStateDisplayIDKey
    // and KLSApplicationStateKey; each posted dictionary is recorded. Monitors outlive resets.
    void postApplicationStateChange(const std::string& bundleIdentifier, std::uint32_t state);
    std::vector<FNValue> postedApplicationStatesForTesting() const;

private:
    friend class KLSApplicationStateMonitor;
    friend class KLSDisplayBrightnessTransaction;

    using Button = std::tuple<int, int, std::string>;
    struct State {
        int proximityDetectionMode = 0;
        bool objectNear = false;
        bool proximityReported = false;
        // The shell starts out believing it is locked; so does the server.
        bool hidUILocked = true;
        bool hidUILockedProximity = false;
        bool pocketTouchesExpected = false;
        int deviceInterfaceOrientation = 1;
        std::optional<int> lockedOrientation;
        bool orientationUserLocked = false;
        int deviceOrientation = 1;
        int nonFlatDeviceOrientation = 1;
        bool ringerMuted = false;
        bool smartCoverClosed = false;
        int buttonPrecedence = 0;
        std::set<Button> buttonsDown;
        std::set<Button> cancelledButtons;
        bool screenBlanked = false;
        bool unblankAnnounced = false;
        bool displayTethered = false;
        bool tetherPrefsNeedImmediateUpdate = false;
        float brightness = 0.5f;
        float systemBrightness = 0.5f;
        int openBrightnessTransactions = 0;
        bool brightnessCommitPending = false;
        float minimumBrightnessLevel = 0;
        bool autoBrightnessEnabled = false;
        std::vector<std::shared_ptr<KLSDisplayRenderOverlay>> overlays;
        std::vector<std::string> prefetchedDataStoreKeys;
        std::vector<FNValue> postedApplicationStates;
    };
    using ApplicationStateHandler = std::function<void(const FNValue&)>;
    struct ApplicationStateMonitorEntry {
        const KLSApplicationStateMonitor* monitor;
        std::shared_ptr<const ApplicationStateHandler> handler;
    };

    template <typename T> T read(T State::*field) const
    {
        std::lock_guard lock(mutex_);
        return state_.*field;
    }
    template <typename T> void write(T State::*field, T value)
    {
        std::lock_guard lock(mutex_);
        state_.*field = std::move(value);
    }
    // Answers whether what is reported changed (lock held).
    bool updateProximityReportLocked();
    void postProximityReport(bool near);
    void endBrightnessTransaction(std::uint64_t generation);
    void addApplicationStateMonitor(const KLSApplicationStateMonitor* monitor);
    void setApplicationStateMonitorHandler(const KLSApplicationStateMonitor* monitor, ApplicationStateHandler handler);
    void removeApplicationStateMonitor(const KLSApplicationStateMonitor* monitor);

    mutable std::mutex mutex_;
    State state_;
    std::vector<KLSServerCall> calls_;
    // Brightness transactions opened before a reset end without effect.
    std::uint64_t generation_ = 0;
    std::vector<ApplicationStateMonitorEntry> applicationStateMonitors_;
    const std::shared_ptr<KLSUserEventTimer> userEventTimer_;
    const std::shared_ptr<KLSBacklight> backlight_;
};
