#pragma once

#include "foundation/FNUserDefaults.h"
#include "groundwork/GWAbstractDefaultDomain.h"
#include "hearthfoundation/HTLocalDefaults.h"

#include <memory>

// The fingerprint area of the shell's local defaults: switches for measuring fingerprint unlocks.
class HTPlinthDefaults : public GWAbstractDefaultDomain {
public:
    // The shell's standard defaults, as the other areas of the local defaults.
    explicit HTPlinthDefaults(std::shared_ptr<FNUserDefaults> store = FNUserDefaults::standardUserDefaults())
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // Kernel trace points at each step of a fingerprint unlock.
    bool isSignpostsEnabled() const { return signpostsEnabled_.boolValue(); }
    void setSignpostsEnabled(bool flag) { signpostsEnabled_.set(flag); }
    // A time-stamped log line at each step.
    bool isLogTimestampsEnabled() const { return logTimestampsEnabled_.boolValue(); }
    void setLogTimestampsEnabled(bool flag) { logTimestampsEnabled_.set(flag); }

private:
    GWDefaultProperty signpostsEnabled_{*this, "signpostsEnabled", "PlinthSignpostsEnabled", false};
    GWDefaultProperty logTimestampsEnabled_{*this, "logTimestampsEnabled", "PlinthLogTimestampsEnabled", false};
};
