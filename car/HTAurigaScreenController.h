#pragma once

#include "car/HTAurigaSessionConfiguring.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>

class HTAurigaNotificationViewController;
class HTAurigaNotificationWindow;
class HTAurigaScreenController;
class HTAurigaScreenFocusController;
class HTAurigaSessionConfiguration;
class HTAurigaSystemGestureManager;
class PWScreen;
class SHSDisplay;

// The car screen controller's states.
enum HTAurigaScreenControllerState : int {
    HTAurigaScreenControllerStateSetupPending = 0, // lock-out lifted, connect setup not yet done
    HTAurigaScreenControllerStateActive = 1,
    HTAurigaScreenControllerStateLockedOut = 2,
    HTAurigaScreenControllerStateNoScreen = 3,
};

// Who decides around a car screen's lock-out: whether an update must wait, and the relock step
// once the lock-out is lifted.
class HTAurigaScreenControllerDelegate {
public:
    virtual ~HTAurigaScreenControllerDelegate() = default;
    virtual bool aurigaScreenControllerShouldDelayUpdateLockoutMode(HTAurigaScreenController&) { return false; }
    virtual void aurigaScreenControllerWantsRelockUI(HTAurigaScreenController&) {}
};

// Hears a car screen controller change state.
class HTAurigaScreenControllerObserver {
public:
    virtual ~HTAurigaScreenControllerObserver() = default;
    virtual void aurigaScreenControllerStateDidChange(HTAurigaScreenController&, HTAurigaScreenControllerState /*oldState*/) {}
};

// The controller of one connected car screen: its session, its lock-out (the car is locked out
// while the phone is passcode-locked) and its state from setup through the active connection to
// the screen going. Main thread.
class HTAurigaScreenController : public FNObject {
public:
    explicit HTAurigaScreenController(std::shared_ptr<HTAurigaSessionConfiguration> configuration);

    const std::shared_ptr<HTAurigaSessionConfiguration>& sessionConfiguration() const { return configuration_; }
    std::shared_ptr<SHSDisplay> shsDisplay() const;
    // Nil once disconnected.
    std::shared_ptr<PWScreen> screen() const;
    HTAurigaScreenControllerState state() const { return state_; }
    HTAurigaLockOutMode lockOutMode() const { return lockOutMode_; }
    bool isConnected() const { return connected_; }

    void setDelegate(std::weak_ptr<HTAurigaScreenControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<HTAurigaScreenControllerDelegate> delegate() const { return delegate_.lock(); }
    void addObserver(const std::shared_ptr<HTAurigaScreenControllerObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTAurigaScreenControllerObserver* observer) { observers_.remove(observer); }

    void _noteInitializationCompleted()
    {
        _setUpNotificationWindow();
        _updateLockOutMode();
    }
    // Unless the delegate asks to wait: a lifted lock-out waits for the connect setup (state 0)
    // and asks the delegate for the relock step; a lock-out holds the screen (state 2).
    void _updateLockOutMode();
    void _noteConnectSetupCompleted();
    void _noteDisconnectCompleted();
    void invalidate();
    // The known and paired flags of the session from the paired vehicles.
    void _updatePairingStatus();

    std::string description() const override;

    // Car banners (HTAurigaScreenController+Banners.cpp): the screen's banner window, made when the
    // controller is set up, and its banner list, which the car screen's animations suspend.
    const std::shared_ptr<HTAurigaNotificationWindow>& notificationWindow() const { return notificationWindow_; }
    std::shared_ptr<HTAurigaNotificationViewController> notificationController() const;

private:
    void setState(HTAurigaScreenControllerState state);
    void _setUpNotificationWindow();
    void _tearDownNotificationWindow();

    std::shared_ptr<HTAurigaSessionConfiguration> configuration_;
    HTAurigaScreenControllerState state_ = HTAurigaScreenControllerStateLockedOut;
    HTAurigaLockOutMode lockOutMode_ = HTAurigaLockOutModeUnknown;
    bool connected_ = false;
    bool invalidated_ = false;
    FNWeakCollection<HTAurigaScreenControllerObserver> observers_;
    // Car banners.
    std::shared_ptr<HTAurigaNotificationWindow> notificationWindow_;
    std::shared_ptr<HTAurigaScreenFocusController> bannerFocusController_;
    std::shared_ptr<HTAurigaSystemGestureManager> bannerSystemGestureManager_;
    std::weak_ptr<HTAurigaScreenControllerDelegate> delegate_;
};
