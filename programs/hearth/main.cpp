#include "core/HTProcessEntry.h"
#include "stagehand/SHDeviceLaunch.h"
#include "stagehand/SHSystemService.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    // Asked for help anywhere on the line: the usage and nothing else.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")) {
            std::printf("%s\n", SHDeviceLaunchOptions::usage().c_str());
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
    const int status = HTProcessMain(argc, argv);
    if (status == kSHExitStatusRelaunch) {
        // The scene server starts the shell again; here the process starts itself anew.
        execv("/proc/self/exe", argv);
        std::perror("hearth: relaunch failed");
    }
    return status;
}
