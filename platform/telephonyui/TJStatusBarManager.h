#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// Posted (object: the manager) whenever the call text of the status bar changes.
inline constexpr const char* TJStatusBarManagerStringChangedNotification = "TJStatusBarManagerStringChangedNotification";

// The telephony interface's status-bar texts for a call in progress: the short call-status text
// (for instance the call's running time) that narrow status bars show while a call goes on. The
// simulated telephony sets it (the call screen's control interface); nothing while no call runs.
class TJStatusBarManager : public FNObject {
public:
    static std::shared_ptr<TJStatusBarManager> sharedInstance();

    const std::optional<std::string>& currentAbbreviatedStatusBarString() const { return abbreviated_; }
    // Control interface of the simulated telephony: the text now shown for the call, or none.
    // Posts the change notification only when the text changes.
    void simulateAbbreviatedStatusBarString(std::optional<std::string> text);

private:
    std::optional<std::string> abbreviated_;
};
