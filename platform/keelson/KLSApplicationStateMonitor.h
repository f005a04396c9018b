#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>

class KLSApplicationStateSimulation;

// Keys of the dictionary a state monitor's handler receives: the application's bundle identifier
// and its state bits.
inline constexpr const char* KLSApplicationStateDisplayIDKey = "KLSApplicationStateDisplayIDKey";
inline constexpr const char* KLSApplicationStateKey = "KLSApplicationStateKey";

// A subscription to the event-routing server's reports of application states by bundle
// identifier: from when it is made until it is invalidated (or dies), every state change the
// server posts reaches its handler, on a thread of the server (the posting one, simulated). It
// belongs to the server running when it was made.
class KLSApplicationStateMonitor : public FNObject {
public:
    using Handler = std::function<void(const FNValue& info)>;

    KLSApplicationStateMonitor();
    ~KLSApplicationStateMonitor() override;

    // Replaces the handler; an empty one receives nothing.
    void setHandler(Handler handler);
    // Ends the subscription for good; the handler is let go.
    void invalidate();
    bool isValid() const { return valid_; }

private:
    // Held weakly: the server may go before its subscriptions do.
    const std::weak_ptr<KLSApplicationStateSimulation> states_;
    bool valid_ = true;
};
