// Feeds an application's Info.plist to the application registry, as boot reads the installed
// applications; whatever it makes of it must describe itself without fault.
#include "FuzzDevice.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDevice device("/Applications/Fuzzed.app/Info.plist", data, size);
    auto registry = HTApplicationController::withLibrary();
    for (const auto& application : registry->allApplications())
        (void)application->description();
    return 0;
}
