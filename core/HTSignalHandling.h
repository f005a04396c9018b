#pragma once

// What the application object does with a process signal: the common start-up catches SIGUSR1
// and SIGUSR2 and hands each, on the main queue, to the application object through this.
class HTSignalHandling {
public:
    virtual ~HTSignalHandling() = default;
    virtual void handleSignal(int signalNumber) = 0;
};
