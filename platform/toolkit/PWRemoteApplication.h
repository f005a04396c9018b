#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The shell's one-way line to an application's process: messages go out and no answer comes back.
// The simulated processes keep what they were sent, in order, by process id. Main thread.
class PWRemoteApplication : public FNObject {
public:
    // Nothing for a process id of 0 or less.
    static std::shared_ptr<PWRemoteApplication> forProcessIdentifier(std::int32_t pid);

    explicit PWRemoteApplication(std::int32_t pid) : pid_(pid) {}
    std::int32_t processIdentifier() const { return pid_; }

    void sheetWithRemoteViewIdentifierDidDismiss(const std::string& identifier);
    void statusBarWillChangeOrientationDuration(int orientation, double duration);
    // The wake date the application asked for has come.
    void wakeTimerFired();

    // What the process was sent, as "selector: arguments" lines.
    static std::vector<std::string> receivedMessagesForProcessIdentifier(std::int32_t pid);

private:
    void send(std::string line) const;

    const std::int32_t pid_;
};
