#pragma once

#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The base of whole-shell tests: a fresh copy of a demo device on the virtual clock, the log
// captured, and the application object made as the system-application entry makes it. boot()
// runs the launch and the main run loop until idle.
class HTShellTestCase : public testing::Test {
protected:
    explicit HTShellTestCase(const std::string& device = "demo-phone");
    ~HTShellTestCase() override;

    static std::string demoDevicePath(const std::string& name);
    // Boots and, when the boot shows the home screen, waits for the shell to say its icons have
    // appeared and to let alerts go, as a user who waits sees the shell.
    void boot();
    // Boots and stops while the first transition still runs.
    void bootIntoFirstTransition();

    // Ends the shell: the application is let go, and with it every process-wide object of the
    // simulation (the device and the captured log stay).
    void endShell();
    // Ends the shell with the named objects alive before and checks each is freed with it.
    struct Kept {
        const char* what;
        std::weak_ptr<FNObject> object;
    };
    void expectFreedWithTheShell(const std::vector<Kept>& kept);
    // Restarts the device on the same directory: the shell and every process-wide object of the
    // simulation end, the captured log is cleared, and the shell boots again (as boot()).
    void reboot();
    // Around a reboot: a fixture lets go of what it holds of the ended shell, so that it ends whole,
    // and takes the same from the new one.
    virtual void shellWillEnd() {}
    virtual void shellDidBoot() {}
    // Boots and locks the interface as the lock button does, with the transitions run.
    void bootLocked();
    // Boots with the passcode set and the device allowed to lock itself: the boot shows the lock
    // screen, the transitions run.
    void bootLockedWithPasscode(const std::string& passcode);
    // Boots with the passcode, unlocks once with it and locks again by the lock button, which
    // brings the passcode lock back (the device locks itself then: autolock is allowed).
    void bootPasscodeLocked(const std::string& passcode);
    // As a person unlocks: the home button lights the screen, a finger slides to the passcode page
    // unless it shows, and the code is typed on its keypad; the unlock then settles.
    void unlockWithPasscodeOnKeypad(const std::string& passcode);
    void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    // Moves the clock in small steps until the condition holds (at most 10 s; a failure then).
    void waitFor(const std::function<bool()>& condition);
    // Runs the main queue, and the clock in small steps while a workspace transition still
    // animates (springs settle over some seconds), until the workspace has no transaction left
    // (at most 30 s). The user is taken to be at the screen meanwhile, so the time never locks.
    void runTransitions()
    {
        runUntilIdle();
        for (int step = 0; step < 120; ++step) {
            auto workspace = HTMainWorkspace::_instanceIfExists();
            if (!workspace || !workspace->currentTransaction())
                break;
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetIdleTimerAndUndim(false);
            advance(0.25);
            runUntilIdle();
        }
    }
    // Writes a property list into the device (its directory is made).
    void writePlist(const std::string& devicePath, const FNValue& value);
    // Takes away the security default that keeps the demo phone's copy from ever locking itself
    // (the base gives it to the phone's copy), for tests of the lock the idle timer and the boot
    // bring (call before boot).
    void allowAutoLock();
    // Gives the device's description the answer to a device-property question (call before boot).
    void setDeviceAnswer(const std::string& question, const FNValue& answer);
    // Gives the device's main screen another size in points and scale (call before boot): the
    // demo phone with 414 by 736 points at scale 3 is a large phone.
    void setMainScreenSize(FNSize size, double scale);

    std::shared_ptr<Hearth> hearth() const { return hearth_; }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    FNLogCapture log_;

private:
    std::shared_ptr<Hearth> hearth_;
};
