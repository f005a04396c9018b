#pragma once

#include "foundation/FNObject.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTAlert;
class HTRemoteAlertAdapter;


// Remembers the in-call interface, which runs as a remote alert, lists it in the app switcher
// while it is current, and brings it back for a status-bar tap, a lock-button press during a
// call or a call handed over from another device; at start-up during a call it is brought back
// obscured.
class HTInCallAlertManager : public FNObject {
public:
    static std::shared_ptr<HTInCallAlertManager> sharedInstance();
    ~HTInCallAlertManager() override;

    bool isEndingCallForLockButtonPress() const { return endingCallForLockButtonPress_; }
    // Set by the lock button's press that hangs up, cleared once the shell has locked after it.
    // The wait is bounded: once no call is left, or when the in-call interface has not asked for
    // the lock within kEndingCallForLockButtonPressBound seconds, the shell locks after the call
    // itself, so a call screen that never answers cannot swallow every later press.
    void setEndingCallForLockButtonPress(bool ending);
    static constexpr double kEndingCallForLockButtonPressBound = 3.0;
    std::shared_ptr<HTAlert> inCallAlert() const { return currentActiveInCallAlert_; }
    const std::shared_ptr<HTAlert>& currentActiveInCallAlert() const { return currentActiveInCallAlert_; }
    // The previous alert leaves the switcher before the new one joins it.
    void setCurrentActiveInCallAlert(std::shared_ptr<HTAlert> alert);
    void reactivateAlertFromStatusBarTap();
    // Back from the lock screen: unlocks the user interface after the call screen is in front, or
    // only puts the lock screen back on its lock page.
    void reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(bool unlock, bool disableAnimatedTransition);
    void reactivateAlertForLockButtonPress();
    // A call handed over from another device: the in-call interface comes up and is told the
    // activity (the text form of its UUID) it continues.
    void reactivateAlertForActivityContinuationWithActivityIdentifier(const std::string& identifier);
    // Locks the user interface when the lock button is what ends the call.
    void maybeLockUIAfterCallEnded();

    // On the main queue's next turn: when the shell started during a call, the in-call interface
    // comes back, obscured.
    void restoreAfterStart();

private:
    // Queues a workspace event that tells the in-call alert current when it runs.
    void queueEventForCurrentAlert(const char* name, std::function<void(HTRemoteAlertAdapter&)> tell);

    void watchEndingCall(bool watch);
    void endingCallMayHaveEnded();
    void stopWaitingForEndingCall(const char* reason);

    bool endingCallForLockButtonPress_ = false;
    std::shared_ptr<FNTimer> endingCallBound_;
    std::shared_ptr<FNNotificationObservation> endingCallObservation_;
    std::shared_ptr<HTAlert> currentActiveInCallAlert_;
};
