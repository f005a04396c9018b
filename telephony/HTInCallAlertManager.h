#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTAlert;

// The in-call screens' manager as far as locking after a call and the workspace's remote alerts
// need it: whether the call now ending was ended by a press of the lock button, and the in-call
// remote alert currently shown or presented obscured.
class HTInCallAlertManager : public FNObject {
public:
    static std::shared_ptr<HTInCallAlertManager> sharedInstance();

    bool isEndingCallForLockButtonPress() const { return endingCallForLockButtonPress_; }
    // Set by the lock button's press that hangs up, cleared once the shell has locked after it.
    void setEndingCallForLockButtonPress(bool ending) { endingCallForLockButtonPress_ = ending; }
    std::shared_ptr<HTAlert> inCallAlert() const { return currentActiveInCallAlert_; }
    const std::shared_ptr<HTAlert>& currentActiveInCallAlert() const { return currentActiveInCallAlert_; }
    void setCurrentActiveInCallAlert(std::shared_ptr<HTAlert> alert) { currentActiveInCallAlert_ = std::move(alert); }
    // Locks the user interface when the lock button is what ends the call.
    void maybeLockUIAfterCallEnded();

private:
    bool endingCallForLockButtonPress_ = false;
    std::shared_ptr<HTAlert> currentActiveInCallAlert_;
};
