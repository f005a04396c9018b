#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// Asks that the status bar over applications be hidden (or shown) at a level, for a reason,
// from its making until it is invalidated. Until the status-bar settings that weigh the
// assertions exist, the live assertions are only listed, so that their owners can be checked.
class HTAppStatusBarSettingsAssertion : public FNObject {
public:
    HTAppStatusBarSettingsAssertion(bool statusBarHidden, int level, std::string reason);
    ~HTAppStatusBarSettingsAssertion() override;

    // Every assertion made and not yet invalidated, oldest first.
    static std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> validAssertions();

    bool statusBarHidden() const { return statusBarHidden_; }
    int level() const { return level_; }
    const std::string& reason() const { return reason_; }
    bool isValid() const { return valid_; }
    void invalidate();

    std::string description() const override;

private:
    const bool statusBarHidden_;
    const int level_;
    const std::string reason_;
    bool valid_ = true;
};
