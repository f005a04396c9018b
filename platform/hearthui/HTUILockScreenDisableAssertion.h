#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

// A hold that keeps the lock screen out of the way while it lives (until invalidate or its end).
// The framework makes them on the shell's behalf, of the class the shell names for them: the
// framework itself cannot reach the lock screen. Main thread.
class HTUILockScreenDisableAssertion : public FNObject {
public:
    using Maker = std::function<std::shared_ptr<HTUILockScreenDisableAssertion>(const std::string& identifier)>;

    // The class whose assertions the framework makes; none forgets it.
    static void setLockScreenDisableAssertionClass(Maker maker);
    // An assertion of the named class with the identifier, held from now; none (with a log line)
    // while no class is named.
    static std::shared_ptr<HTUILockScreenDisableAssertion> lockScreenDisableAssertionWithIdentifier(const std::string& identifier);

    virtual void invalidate() = 0;
};
