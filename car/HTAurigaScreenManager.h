#pragma once

#include "car/HTAurigaScreenController.h"
#include "workspace/HTScreenManager.h"

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <map>
#include <memory>

class FNCancellable;
class HTApplication;
class FNNotification;
class HTAurigaScreenManager;
class HTLockScreenDisableAssertion;
class HTPasscodeLockDisableAssertion;
class HTSpuriousScreenUndimmingAssertion;
class HTSStatusBarStyleOverridesAssertion;
class SHSDisplay;

// The accessory transport daemon's centre, and its early signal of a wired car connection.
inline constexpr const char* HTAurigaWiredAccessoryNotificationCenterName =
    "com.varnel.accolinktransportd.WiredAccessory.distributednotification.server";
inline constexpr const char* ACCOLINKNotificationAurigaUSBSwitch = "ACCOLINKNotificationAurigaUSBSwitch";
// Posted (no object) whenever the car indicator of the status bar may have changed.
inline constexpr const char* HTAutocastConnectedStatusChangedNotificationName = "HTAutocastConnectedStatusChangedNotificationName";
// The status-bar style override of the car indicator.
inline constexpr std::uint32_t HTAurigaStatusBarStyleOverrideMask = 4096;

// Hears the current car screen controller change; both are optional.
class HTAurigaScreenManagerObserver {
public:
    virtual ~HTAurigaScreenManagerObserver() = default;
    virtual void aurigaScreenManagerWillChangeCurrentController(HTAurigaScreenManager&) {}
    virtual void aurigaScreenManagerDidChangeCurrentController(HTAurigaScreenManager&) {}
};

// Owns the car screens: takes every car screen the screen manager connects, gives it a car
// screen controller and makes that current; around a connection (and the accessory daemon's early
// signal of a wired one) it holds what a car needs of the phone (no spurious undimming, no
// passcode lock or lock screen for an unpaired vehicle, the car indicator) and walks the user
// through unlocking and relocking the phone. Observes the early signal and the paired vehicles.
// Exists only on a car-capable device; main thread, except aurigaScreenIsAttached.
class HTAurigaScreenManager : public FNObject,
                              public HTScreenConnectionHandler,
                              public HTAurigaScreenControllerDelegate {
public:
    HTAurigaScreenManager();
    ~HTAurigaScreenManager() override;

    // Nil on a device without car support.
    static std::shared_ptr<HTAurigaScreenManager> sharedInstance();
    static std::shared_ptr<HTAurigaScreenManager> sharedInstanceIfExists();
    // Any thread.
    static bool aurigaScreenIsAttached();

    void addObserver(const std::shared_ptr<HTAurigaScreenManagerObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTAurigaScreenManagerObserver* observer) { observers_.remove(observer); }

    const std::shared_ptr<HTAurigaScreenController>& currentScreenController() const { return currentScreenController_; }
    // The current controller while it is active.
    std::shared_ptr<HTAurigaScreenController> activeScreenController() const;
    bool isAurigaActive() const { return activeScreenController() != nullptr; }
    bool isAurigaScreenAttached() const { return currentScreenController_ != nullptr; }
    std::shared_ptr<HTAurigaScreenController> screenControllerForDisplay(const std::shared_ptr<SHSDisplay>& display) const;
    bool isGeoSupported() const { return geoSupported_; }
    bool shouldShowAutocastStatusBarItem() const;
    // The current car screen shows an alert of its own.
    bool currentScreenHasActiveAlert() const;
    // The active car screen shows its home screen: no alert of its own, and no application full
    // screen on it in front here.
    bool isShowingHomeScreen() const;
    // The application runs full screen on the active car screen, so what it asks to open opens there.
    bool runsFullScreenOnActiveScreen(const std::shared_ptr<HTApplication>& application) const;
    // The same of the manager, when there is one.
    static bool applicationRunsFullScreenOnActiveScreen(const std::shared_ptr<HTApplication>& application);

    // The lock screen's passcode attempts.
    void prepareToHandleUnlockAttempt();
    // Whether the manager took a successful unlock over (the interface then stays locked).
    bool handleUnlockAttempt();
    bool promptRelockUIIfAppropriate();

    // HTAurigaScreenControllerDelegate
    bool aurigaScreenControllerShouldDelayUpdateLockoutMode(HTAurigaScreenController&) override { return delayUpdatingLockOutMode_; }
    void aurigaScreenControllerWantsRelockUI(HTAurigaScreenController& controller) override;

    // HTScreenConnectionHandler
    bool screenManagerShouldBindConnectionHandlerToScreen(const std::shared_ptr<HTScreenManager>& manager,
                                                          const std::shared_ptr<PWScreen>& screen) override;
    void screenManagerDidTriggerConnectionHandlerEventForScreen(const std::shared_ptr<HTScreenManager>& manager,
                                                                HTScreenConnectionHandlerEvent event,
                                                                const std::shared_ptr<PWScreen>& screen) override;

    std::string description() const override;

private:
    void _start();
    void _updateGeoSupport();
    void _setCurrentController(const std::shared_ptr<HTAurigaScreenController>& controller);
    void _screenConnected(const std::shared_ptr<PWScreen>& screen);
    void _screenDisconnected(const std::shared_ptr<HTScreenManager>& manager, const std::shared_ptr<PWScreen>& screen);
    void _pairedVehiclesChanged();
    void _earlyAurigaConnection();
    void _scheduleClearEarlyConnectStateExpirationTimer();
    void _unscheduleClearEarlyConnectStateExpirationTimer();
    void _clearEarlyConnectStateTimerExpired();
    void _clearEarlyConnectState();
    void _clearPromptState();
    void _promptConnectionSteps();
    void _takeUnpairedVehicleAssertions();
    void _activateRelockAlert();
    static std::shared_ptr<HTSStatusBarStyleOverridesAssertion> _acquireAutocastStatusBarAssertion();
    static void _postConnectedStatusChanged();
    std::weak_ptr<HTAurigaScreenManager> weakSelf();

    // In connection order, so the next current controller is the earliest one left.
    std::vector<std::pair<std::shared_ptr<SHSDisplay>, std::shared_ptr<HTAurigaScreenController>>> displayToControllerMap_;
    std::shared_ptr<HTAurigaScreenController> currentScreenController_;
    FNWeakCollection<HTAurigaScreenManagerObserver> observers_;
    std::shared_ptr<HTSpuriousScreenUndimmingAssertion> spuriousScreenUndimmingAssertion_;
    std::shared_ptr<HTPasscodeLockDisableAssertion> deviceLockDisableAssertion_;
    std::shared_ptr<HTLockScreenDisableAssertion> lockScreenDisableAssertion_;
    std::shared_ptr<HTPasscodeLockDisableAssertion> earlyConnectDeviceLockDisableAssertion_;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> autocastStatusBarStyleOverrideAssertion_;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> earlyAutocastStatusBarStyleOverrideAssertion_;
    std::shared_ptr<FNCancellable> earlyConnectExpiry_;
    bool hasShownConnectedAlert_ = false;
    bool delayShowingConnectedAlert_ = false;
    bool geoSupported_ = false;
    bool earlyAurigaConnection_ = false;
    bool delayUpdatingLockOutMode_ = false;
};
