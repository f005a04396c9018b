#include "core/HTProcessEntry.h"
#include "devicecontrol/DCDeviceControlService.h"
#include "foundation/FNLargePageHeap.h"
#include "hostwindow/HWButtonKeys.h"
#include "hostwindow/HWScreenWindows.h"
#include "stagehand/SHDeviceLaunch.h"
#include "stagehand/SHSystemService.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void printHelp()
{
    std::printf("%s\nWhere a display is available (DISPLAY or WAYLAND_DISPLAY set), each screen of the device shows\n"
                "in a window of its size, and the window is the device:\n%s",
                SHDeviceLaunchOptions::help().c_str(), HWWindowControlsHelp().c_str());
}

// The device's screens in windows of the host's display, where there is one and they are wanted.
std::shared_ptr<HWScreenWindows> openScreenWindows(const SHDeviceLaunchOptions& options)
{
    if (!options.window || !HWScreenWindows::hostHasDisplay())
        return nullptr;
    return HWScreenWindows::open();
}

} // namespace

int main(int argc, char** argv)
{
#ifdef M_ARENA_MAX
    // The shell's many threads are mostly idle: an allocator arena for each would reserve 64 MB of
    // address space apiece, most of what the process maps, for allocations a few arenas serve.
    mallopt(M_ARENA_MAX, 2);
#endif
    FNPlaceHeapOnLargePages(kHTHeapOnLargePages);
    // Asked for help anywhere on the line: the usage and nothing else.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")) {
            printHelp();
            return 0;
        }
    std::string error;
    auto options = SHDeviceLaunchOptions::parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "hearth: %s\n%s\n", error.c_str(), SHDeviceLaunchOptions::usage().c_str());
        return 2;
    }
    if (!SHPrepareDevice(*options))
        return 1;
    // Other processes reach the shell's services and the device's controls from here on.
    DCDeviceControlService::startListeningOnDeviceSocket();
    const auto windows = openScreenWindows(*options);
    const int status = HTProcessMain(argc, argv);
    DCDeviceControlService::stopListeningOnDeviceSocket();
    if (status == kSHExitStatusRelaunch) {
        // The scene server starts the shell again; here the process starts itself anew.
        execv("/proc/self/exe", argv);
        std::perror("hearth: relaunch failed");
    }
    // What the shell keeps is written by the time it returns, while its background queues may
    // still be running: objects destroyed at exit under them would make the ending crash.
    std::fflush(nullptr);
    std::_Exit(status);
}
