#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <set>
#include <string>

// The owner of the screen's backlight and of the idle model; of it, here, the reasons that keep
// the idle timer off (the screen neither dims nor locks while any is present). Main thread.
class HTBacklightController : public FNObject {
public:
    HTBacklightController() = default;

    static std::shared_ptr<HTBacklightController> sharedInstance();
    static std::shared_ptr<HTBacklightController> sharedInstanceIfExists();

    const std::set<std::string>& idleTimerDisabledReasons() const { return idleTimerDisabledReasons_; }
    // Adds or removes a reason; a repeat changes nothing and an empty reason does nothing.
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason);

private:
    std::set<std::string> idleTimerDisabledReasons_;
};
