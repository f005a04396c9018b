#pragma once

#include "toolkit/PWApplication.h"

#include <cstdint>
#include <optional>
#include <string>

// The bundle identifier of the system application, whose initial scene the scene server makes
// before the application object.
inline constexpr const char* kSHSystemApplicationBundleIdentifier = "com.varnel.hearth";

// The base of the system application: the application object the scene server starts at boot
// and keeps for the life of the device session.
class SHSystemApp : public PWApplication {
public:
    // Whether this boot started with the screen dark (a quiet restart).
    bool wasBootedDark() const { return bootedDark_; }
    void setBootedDarkForTesting(bool dark) { bootedDark_ = dark; }
    // The reason bits (as an application process's exit reasons) with which the scene server says
    // the previous run of the system application ended: its record in the device, read once; 0
    // when there is none or it is not a number.
    std::uint32_t lastExitReason() const;

private:
    bool bootedDark_ = false;
    mutable std::optional<std::uint32_t> lastExitReason_;
};

// Where the scene server records how the system application's previous run ended.
inline constexpr const char* kSHSystemAppExitRecordPath = "/var/run/stagehand/SystemAppExit.plist";
inline constexpr const char* kSHSystemAppExitReasonKey = "ExitReason";

// Makes the system application's initial scene (portrait, in the foreground), as the scene server
// does before it makes the application object; the entry calls it, and so may tests.
void SHCreateSystemApplicationInitialScene();

// The end of the boot's work on the heap: what the boot built and threw away goes back to the
// system, and the piece of the heap's top the first frame's full-screen buffers will take is
// faulted in from a thread of its own, so that the first frame does not wait on its large pages.
void SHSystemApplicationDidFinishBooting();

// The system-application entry: makes the application object of the named class (and its
// delegate, which may be the same class), tells it it has launched, and runs the main run loop
// until the process is told to end (SIGTERM, SIGINT, or the system service ending it). Returns the
// process's exit status: the system service's (kSHExitStatusClean, or kSHExitStatusRelaunch when a
// relaunch was asked for), or 1 when the class names are unknown.
int SHSystemAppMain(int argc, char** argv, const std::string& applicationClassName,
                    const std::string& delegateClassName);
