#pragma once

// The demo car in a benchmark: its accessory described on the device before the shell boots.
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNPropertyListSerialization.h"
#include "toolkit/PWScreen.h"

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
