#pragma once

#include "car/HTAurigaSessionConfiguring.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>

class HTAurigaScreenController;
class HTAurigaSessionConfiguration;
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

    void _noteInitializationCompleted() { _updateLockOutMode(); }
    // Unless the delegate asks to wait: a lifted lock-out waits for the connect setup (state 0)
    // and asks the delegate for the relock step; a lock-out holds the screen (state 2).
    void _updateLockOutMode();
    void _noteConnectSetupCompleted();
    void _noteDisconnectCompleted();
    void invalidate();
    // The known and paired flags of the session from the paired vehicles.
    void _updatePairingStatus();

    std::string description() const override;

private:
    void setState(HTAurigaScreenControllerState state);

    std::shared_ptr<HTAurigaSessionConfiguration> configuration_;
    HTAurigaScreenControllerState state_ = HTAurigaScreenControllerStateLockedOut;
    HTAurigaLockOutMode lockOutMode_ = HTAurigaLockOutModeUnknown;
    bool connected_ = false;
    bool invalidated_ = false;
    FNWeakCollection<HTAurigaScreenControllerObserver> observers_;
    std::weak_ptr<HTAurigaScreenControllerDelegate> delegate_;
};
