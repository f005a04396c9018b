#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTAlert;

// The in-call screens' manager as far as locking after a call needs it: whether the call now
// ending was ended by a press of the lock button, and the in-call alert (none while the in-call
// screens are not built).
class HTInCallAlertManager : public FNObject {
public:
    static std::shared_ptr<HTInCallAlertManager> sharedInstance();

    bool isEndingCallForLockButtonPress() const { return endingCallForLockButtonPress_; }
    // Set by the lock button's press that hangs up, cleared once the shell has locked after it.
    void setEndingCallForLockButtonPress(bool ending) { endingCallForLockButtonPress_ = ending; }
    std::shared_ptr<HTAlert> inCallAlert() const { return nullptr; }

private:
    bool endingCallForLockButtonPress_ = false;
};
