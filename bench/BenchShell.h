#pragma once

// Booting the whole shell in a benchmark, on the virtual clock, as the whole-shell tests do.
#include "BenchSize.h"

#include "core/HTProcessEntry.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNLargePageHeap.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHDeviceLaunch.h"
#include "stagehand/SHSystemApp.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <memory>

// The process's heap placed as the shell's program places it, before anything boots.
inline const bool kBenchHeapOnLargePages = !FNPlaceHeapOnLargePages(kHTHeapOnLargePages).empty();

// The heap the process has handed out, and the memory it keeps resident, now.
inline std::size_t BenchAllocatedBytes()
{
    return mallinfo2().uordblks;
}

inline std::size_t BenchResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// The user at the screen touches it about once a second of virtual time: no idle timer runs out,
// and a transition's frames are not timed with a reset of it before each one.
inline void BenchKeepUserAtScreen()
{
    static double lastTouch = 0;
    const double now = FNClock::current().uptime();
    // A new virtual clock starts over.
    if (now >= lastTouch && now - lastTouch < 1)
        return;
    lastTouch = now;
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(false);
}

// Runs the main queue, and the clock on while a transition still animates (zooms run over virtual
// time), until the workspace has no transaction left (at most 30 s). The user is at the screen:
// the time spent never dims or locks it.
inline void BenchSettleTransitions()
{
    FNRunLoopTesting::runUntilIdleForTesting();
    for (int step = 0; step < 120 && HTMainWorkspace::sharedInstance()->currentTransaction(); ++step) {
        BenchKeepUserAtScreen();
        FNRunLoopTesting::advanceTimeForTesting(0.25);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

// The boot as the shell's entry makes it on the current device, then the user's unlock, settled
// on the home screen.
inline std::shared_ptr<Hearth> BenchBootToHomeScreen()
{
    // A copy of a demo device carries its plug-ins' bundles; their code is this build's.
    SHInstallBuiltPlugins(FNDevice::rootPath());
    SHCreateSystemApplicationInitialScene();
    auto shell = std::make_shared<Hearth>();
    shell->setDelegate(shell);
    PWApplication::setSharedApplication(shell);
    shell->_finishLaunching();
    FNRunLoopTesting::runUntilIdleForTesting();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    BenchSettleTransitions();
    return shell;
}

// Everything a boot made goes with the shell, as between tests, so that the next run of a
// benchmark (a repetition) boots afresh in the same process. Whatever the reset itself writes
// lands on a scratch device, never on the one the benchmark measured.
inline void BenchShutDown(std::shared_ptr<Hearth>& shell)
{
    shell.reset();
    PWApplication::setSharedApplication(nullptr);
    FNTemporaryDevice scratch;
    FNProcessState::resetForTesting();
}

// The log kept off standard error at the level the shipped shell logs at: a capture alone takes
// every level, and formatting debug lines the shell never writes would be timed as its own work.
struct BenchQuietLog {
    BenchQuietLog() { FNLogSetMinimumLevel(FNLogLevel::Default); }
    FNLogCapture capture;
};

// The shell booted once per process (its singletons stay), on a copy of a demo device (the phone
// unless told), unlocked, its log kept quiet.
struct BenchBootedShell {
    explicit BenchBootedShell(const char* deviceName = "demo-phone")
        : device(TSDemoDevicePath(deviceName)), shell(BenchBootToHomeScreen())
    {
    }
    FNVirtualClockScope clock;
    FNTemporaryDevice device;
    BenchQuietLog quiet;
    std::shared_ptr<Hearth> shell;
};
