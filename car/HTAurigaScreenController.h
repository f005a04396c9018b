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
class HTWorkspaceApplication;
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
    virtual void aurigaScreenControllerDidChangeStateFromState(HTAurigaScreenController&, HTAurigaScreenControllerState /*oldState*/) {}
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
    // What the car screen shows in front: the effective top display (an application or an alert
    // with its own car interface; nil for the launcher) and the actual one (also an application
    // shown through now playing), and whether the change came from the car itself.
    void setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(const std::shared_ptr<FNObject>& display, bool fromAuriga,
                                                                    const std::shared_ptr<FNObject>& factory);
    void setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(const std::shared_ptr<FNObject>& display,
                                                                                    const std::shared_ptr<FNObject>& actual,
                                                                                    bool fromAuriga,
                                                                                    const std::shared_ptr<FNObject>& factory);
    // Nothing changes without a screen, or when the same displays are set again.
    const std::shared_ptr<FNObject>& effectiveTopDisplay() const { return effectiveTopDisplay_; }
    const std::shared_ptr<FNObject>& actualTopDisplay() const { return actualTopDisplay_; }
    bool lastTopDisplayChangeWasFromAuriga() const { return topDisplayFromAuriga_; }
    // An actual application without a car interface that plays audio on the car.
    bool isShowingNowPlaying() const { return showingNowPlaying_; }
    // The application whose now-playing screen the car shows; nil for none.
    void setNowPlayingForWorkspaceApplication(const std::shared_ptr<HTWorkspaceApplication>& application);
    const std::shared_ptr<HTWorkspaceApplication>& nowPlayingApplication() const { return nowPlayingApplication_; }
    // Run at the end of every car transaction: the car icons are hidden while an application or
    // now playing is in front.
    void cleanupForTopDisplayIfNecessaryWithAnimationFactory(const std::shared_ptr<FNObject>& factory);
    bool areIconsHidden() const { return iconsHidden_; }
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
    std::shared_ptr<FNObject> effectiveTopDisplay_;
    std::shared_ptr<FNObject> actualTopDisplay_;
    bool topDisplayFromAuriga_ = false;
    bool showingNowPlaying_ = false;
    bool iconsHidden_ = false;
    std::shared_ptr<HTWorkspaceApplication> nowPlayingApplication_;
};
