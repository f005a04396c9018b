#include "core/HTProcessEntry.h"
#include "stagehand/SHDeviceLaunch.h"
#include "stagehand/SHSystemService.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    std::string error;
    auto options = SHDeviceLaunchOptions::parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "hearth: %s\n%s\n", error.c_str(), SHDeviceLaunchOptions::usage().c_str());
        return 2;
    }
    if (!SHPrepareDevice(*options))
        return 1;
    const int status = HTProcessMain(argc, argv);
    if (status == kSHExitStatusRelaunch) {
        // The scene server starts the shell again; here the process starts itself anew.
        execv("/proc/self/exe", argv);
        std::perror("hearth: relaunch failed");
    }
    return status;
}
