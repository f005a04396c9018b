#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class SHSystemServiceDelegate;

// Exit statuses of the system-application entry: a clean end, and an end that asks whoever
// started the shell to start it again.
inline constexpr int kSHExitStatusClean = 0;
inline constexpr int kSHExitStatusRelaunch = 75;

// The scene server's service for the system application: ending, relaunching and shutting down.
// Every request is recorded so tests can see what the shell asked.
class SHSystemService : public FNObject {
public:
    static std::shared_ptr<SHSystemService> sharedInstance();

    struct Request {
        enum Kind { ExitAndRelaunch, PrepareForExitAndRelaunch, Shutdown, SessionEnd } kind;
        int value; // relaunch flag or shut-down options
    };

    // Ends the run loop of the system application; with relaunch, the shell is started again.
    void exitAndRelaunch(bool relaunch);
    void prepareForExitAndRelaunch(bool relaunch);
    // The user session switched: the shell ends, to be started again in the new session.
    void endSessionAndRelaunch();
    // Whether the shell was ended to be started again (a relaunch asked for, or a session switched).
    bool relaunchIsDue() const { return exitStatus_ == kSHExitStatusRelaunch; }
    // Options: 0 power off, 1 reboot, 2 dark reboot.
    void shutdownWithOptions(int options);

    // The exit status the system-application entry returns once its run loop ends.
    int exitStatus() const { return exitStatus_; }

    // Asked to prepare before every orderly end: each exit, relaunch or shut-down asked for, or
    // the end of the run loop for SIGTERM or SIGINT. Held weakly.
    void setDelegate(const std::shared_ptr<SHSystemServiceDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<SHSystemServiceDelegate> delegate() const { return delegate_.lock(); }
    // The system-application entry's run loop has ended; prepares the delegate unless the end was
    // asked for (and prepared) already.
    void _systemApplicationRunLoopDidEnd();
    const std::vector<Request>& requestsForTesting() const { return requests_; }

private:
    void _prepareDelegateForEnd(bool shutdown, bool relaunchOrReboot);

    int exitStatus_ = kSHExitStatusClean;
    std::vector<Request> requests_;
    bool preparedForEnd_ = false;
    std::weak_ptr<SHSystemServiceDelegate> delegate_;
};
