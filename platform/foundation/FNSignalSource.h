#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FNQueue;

// Delivers a process signal as an ordinary block on a queue. While a source is resumed, the
// signal's process-level handler (which replaces any earlier disposition, ignoring included) only
// notes the signal on a pipe; one watcher thread hands each noted signal to the sources' queues.
// Signals that arrive before the watcher has passed on the last one merge with it.
class FNSignalSource : public FNObject {
public:
    using Handler = std::function<void(int signalNumber)>;

    // Throws for a signal that cannot be caught or a missing queue or handler.
    FNSignalSource(int signalNumber, std::shared_ptr<FNQueue> queue, Handler handler);
    ~FNSignalSource() override;

    int signalNumber() const { return signalNumber_; }

    // Starts delivery (once; later calls do nothing).
    void resume();
    // Stops delivery for good, also of a signal already noted; the last source of a signal puts
    // its previous disposition back.
    void cancel();
    bool isCancelled() const;

    // What the process-wide machinery delivers for a source (internal).
    struct Delivery;

private:
    const int signalNumber_;
    std::shared_ptr<Delivery> delivery_;
};

// How long the main thread has to take a termination signal before the process ends without it.
inline constexpr double kFNTerminationGrace = 0.5;

// Makes SIGTERM and SIGINT stop the main run loop, so that its run() returns and the program can
// end normally, exit status 0. When the main thread is busy (a long boot, say) and has not taken
// the signal within the grace, the process ends by the signal itself, with a log line: whatever
// it was doing, it had saved nothing but whole files. Calling it again does nothing.
void FNInstallTerminationHandlers();
