#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <vector>

// The host of the shell's user-interface plug-ins, as far as the voice assistant's plug-in is
// asked about activation events: whether it wants one (and after what interval), getting ready for
// it, and handling it with a context. The plug-in is simulated: a test tells it to decline or to
// wait, and the shell gives it the host that shows its view. Main thread only.
class HTUIPluginManager : public FNObject {
public:
    static std::shared_ptr<HTUIPluginManager> sharedInstance();

    // Yes unless told to decline; the interval it asks for goes into the cell.
    bool wantsActivationEventEventSourceInterval(int event, int eventSource, double* interval);
    void prepareForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval);
    // The host's answer; no without a host.
    bool handleActivationEventEventSourceWithContext(int event, int eventSource, const FNValue& context);

    // The shell's host of the plug-in's view: shows it for the event and answers whether it did.
    using ActivationHost = std::function<bool(int event, const FNValue& context)>;
    void setActivationHost(ActivationHost host) { host_ = std::move(host); }

    // The simulated plug-in's control: what it answers, and the events it was handed.
    struct HandledEvent {
        int event;
        int eventSource;
        FNValue context;
    };
    void setDeclinesActivationEvents(bool declines) { declines_ = declines; }
    void setActivationInterval(double interval) { interval_ = interval; }
    const std::vector<int>& preparedEvents() const { return prepared_; }
    const std::vector<HandledEvent>& handledEvents() const { return handled_; }

private:
    ActivationHost host_;
    bool declines_ = false;
    double interval_ = 0;
    std::vector<int> prepared_;
    std::vector<HandledEvent> handled_;
};
