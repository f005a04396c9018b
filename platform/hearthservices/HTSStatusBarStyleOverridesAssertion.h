#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FNHoldSource;

// A request to the status-bar server to show a style override (screen sharing, video out, a
// call, recording) while the assertion is held. The server may end it at any time; then the
// invalidation handler runs once. The server simulated here records every acquisition and
// invalidation, refuses acquisitions while told to, and can end every held assertion.
class HTSStatusBarStyleOverridesAssertion : public FNObject {
public:
    HTSStatusBarStyleOverridesAssertion(std::uint32_t styleOverrides, std::int32_t pid, bool exclusive,
                                        bool showsWhenForeground);
    ~HTSStatusBarStyleOverridesAssertion() override;

    std::uint32_t statusBarStyleOverrides() const { return styleOverrides_; }
    std::int32_t pid() const { return pid_; }
    bool isExclusive() const { return exclusive_; }
    bool showsWhenForeground() const { return showsWhenForeground_; }
    bool isValid() const { return valid_; }
    // What the status bar says beside the override (the recording application's name).
    const std::string& statusString() const { return statusString_; }
    void setStatusString(std::string text) { statusString_ = std::move(text); }

    // The handler learns whether the server took the assertion (on the main queue).
    void acquireWithHandlerInvalidationHandler(std::function<void(bool acquired)> handler,
                                               std::function<void()> invalidationHandler);
    void invalidate();

    // The simulated server.
    static void setRefusesAcquisitions(bool refuses);
    // Ends every assertion held, as the server does when it restarts.
    static void invalidateAllFromServer();
    // "acquire(overrides)" and "invalidate(overrides)".
    static std::vector<FNRecordedCall> serverCalls();
    // The assertions the server holds now, oldest first: what the status bar shows.
    static std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertion>> heldAssertions();

private:
    void endFromServer();

    const std::uint32_t styleOverrides_;
    std::string statusString_;
    const std::int32_t pid_;
    const bool exclusive_;
    const bool showsWhenForeground_;
    bool valid_ = false;
    std::function<void()> invalidationHandler_;
    std::shared_ptr<FNHoldSource> hold_;
};
