#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

// The keyboards that application processes show: the shell can only ask them to go away. It
// counts the requests, so that callers can tell whether the keyboard was sent away.
class _PWRemoteKeyboards : public FNObject {
public:
    static std::shared_ptr<_PWRemoteKeyboards> sharedRemoteKeyboards();

    void forceKeyboardAway() { ++forcedAwayCount_; }
    unsigned forcedAwayCount() const { return forcedAwayCount_; }
    // The user chose the application from a keyboard: its keyboard may take the keys at once.
    // Kept, so callers can tell which was last chosen.
    void userSelectedAppOnCompletion(const std::string& bundleIdentifier, std::function<void()> completion)
    {
        lastSelectedApp_ = bundleIdentifier;
        if (completion)
            completion();
    }
    const std::string& lastSelectedApp() const { return lastSelectedApp_; }

private:
    unsigned forcedAwayCount_ = 0;
    std::string lastSelectedApp_;
};
