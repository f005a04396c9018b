#pragma once

// The demo car in a benchmark: its accessory described on the device before the shell boots.
#include "BenchShell.h"

#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNPropertyListSerialization.h"
#include "toolkit/PWScreen.h"

#include <memory>

// The device told it has the demo car's accessory (a wired, left-hand-drive car that shows its own
// icon); false when the device has no description to add it to.
inline bool BenchDescribeDemoCarAccessory()
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    if (!description)
        return false;
    description->set("CarAccessory", FNValue::dictionary({{"TransportType", 1},
                                                          {"RightHandDrive", false},
                                                          {"OEMIconVisible", true},
                                                          {"Features", FNValue(FNValue::Array{})},
                                                          {"CertificateSerialNumber", "DEMO-CAR-0001"}}));
    if (!FNPropertyListSerialization::writePropertyListToFile(*description, "/device.plist", FNPropertyListFormat::Binary))
        return false;
    DQReloadAnswersForTesting();
    PWScreen::_reloadScreensForTesting();
    return true;
}

// The demo phone booted with the car described first (by the given step, the demo car's accessory
// unless told), its log kept quiet.
struct BenchCarShell {
    explicit BenchCarShell(bool (*describe)() = BenchDescribeDemoCarAccessory)
        : device(TSDemoDevicePath("demo-phone")), described(describe()), shell(BenchBootToHomeScreen())
    {
    }
    ~BenchCarShell() { BenchShutDown(shell); }
    FNVirtualClockScope clock;
    FNTemporaryDevice device;
    FNLogCapture quiet;
    bool described;
    std::shared_ptr<Hearth> shell;
};

// The car screen's controller once a car display is connected; null before.
inline std::shared_ptr<HTAurigaScreenController> BenchCarScreenController()
{
    auto manager = HTAurigaScreenManager::sharedInstance();
    return manager ? manager->currentScreenController() : nullptr;
}
