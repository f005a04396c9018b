// Feeds a device.plist to what reads it: the device-property answers, the screens and the
// platform controller's device facts.
#include "FuzzDevice.h"
#include "core/HTPlatformController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "toolkit/PWScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDevice device("/device.plist", data, size);
    (void)DQCopyDeviceDescription().description();
    (void)DQGetBoolAnswer("q9-chip");
    for (const auto& screen : PWScreen::screens())
        (void)screen->description();
    (void)HTPlatformController::sharedInstance()->deviceClass();
    return 0;
}
