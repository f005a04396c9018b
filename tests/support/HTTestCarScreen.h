#pragma once

#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include <gtest/gtest.h>

// The device's description with an 800 x 480 car display after its own screens, for a test to
// write back before it boots.
inline FNValue HTDeviceDescriptionWithCarScreen()
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    EXPECT_TRUE(description);
    if (!description)
        return FNValue();
    FNValue::Array screens = *(*description)["Screens"].asArray();
    FNValue car = screens.front();
    car.set("Identifier", "car");
    car.set("Width", 800);
    car.set("Height", 480);
    screens.push_back(car);
    description->set("Screens", FNValue(screens));
    return *description;
}
