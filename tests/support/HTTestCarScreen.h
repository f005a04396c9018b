#pragma once

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The demo car: an 800 x 480 car display whose driver can use a knob and touch gestures, and
// the accessory of a wired, left-hand-drive car that shows its own icon and takes back requests.
struct HTDemoCarDisplay {
    std::int64_t interactionModels = 3; // touch and knob
    std::int64_t touchLevel = 0;        // gestures
    bool rightHandDrive = false;
    std::int64_t transportType = 1;
    bool OEMIconVisible = true;
    std::vector<std::string> features = {"AQExternalDeviceFeatureEnhancedRequestCarUI"};
    std::string serial = "DEMO-CAR-0001";

    FNValue screenCapabilities() const
    {
        return FNValue::dictionary({{"_PWScreenCapabilityInteractionModelsKey", interactionModels},
                                    {"_PWScreenCapabilityTouchLevelsKey", touchLevel}});
    }
    FNValue accessory() const
    {
        FNValue::Array featureList;
        for (const auto& feature : features)
            featureList.push_back(FNValue(feature));
        return FNValue::dictionary({{"TransportType", transportType},
                                    {"RightHandDrive", rightHandDrive},
                                    {"OEMIconVisible", OEMIconVisible},
                                    {"Features", FNValue(featureList)},
                                    {"CertificateSerialNumber", serial}});
    }
};

// The device's description with an 800 x 480 car display after its own screens (and, when a car
// is given, its capabilities and accessory), for a test to write back before it boots.
inline FNValue HTDeviceDescriptionWithCarScreen(const HTDemoCarDisplay* car = nullptr)
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    EXPECT_TRUE(description);
    if (!description)
        return FNValue();
    FNValue::Array screens = *(*description)["Screens"].asArray();
    // A car described before is replaced.
    std::erase_if(screens, [](const FNValue& entry) { return entry["Identifier"].stringValue() == "car"; });
    FNValue screen = screens.front();
    screen.set("Identifier", "car");
    screen.set("Width", 800);
    screen.set("Height", 480);
    if (car)
        screen.set("Capabilities", car->screenCapabilities());
    screens.push_back(screen);
    description->set("Screens", FNValue(screens));
    if (car)
        description->set("CarAccessory", car->accessory());
    return *description;
}

inline FNValue HTDeviceDescriptionWithDemoCar(const HTDemoCarDisplay& car = {})
{
    return HTDeviceDescriptionWithCarScreen(&car);
}

// The device's description with the demo car's accessory but no car display of its own: the
// car's display connects through the display server when the car is plugged in.
inline FNValue HTDeviceDescriptionWithDemoCarAccessory(const HTDemoCarDisplay& car = {})
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    EXPECT_TRUE(description);
    if (!description)
        return FNValue();
    description->set("CarAccessory", car.accessory());
    return *description;
}

// The same, the accessory also reporting its screen's capabilities (how the driver touches it and
// whether it has a knob), as the display it connects then has.
inline FNValue HTDeviceDescriptionWithDemoCarAccessoryReportingItsScreen(const HTDemoCarDisplay& car = {})
{
    FNValue description = HTDeviceDescriptionWithDemoCarAccessory(car);
    FNValue accessory = description["CarAccessory"];
    accessory.set("ScreenCapabilities", car.screenCapabilities());
    description.set("CarAccessory", accessory);
    return description;
}

// The description with one more answer of the device-property service.
inline FNValue HTDeviceDescriptionAnswering(FNValue description, const std::string& question, const FNValue& answer)
{
    FNValue answers = description["Answers"];
    answers.set(question, answer);
    description.set("Answers", answers);
    return description;
}

// The car's display connected through the display server, as plugging the car in does, with the
// connection's callbacks run.
inline std::shared_ptr<SHSDisplay> HTPlugInCarDisplay()
{
    auto display = SHDisplayManager::sharedInstance()->connectDisplayWithType(SHSDisplayTypeCar, FNRect::make(0, 0, 800, 480));
    FNRunLoopTesting::runUntilIdleForTesting();
    return display;
}

// The device as described from now on: its description written back and its screens and answers
// read afresh.
inline void HTDescribeDevice(const FNValue& description)
{
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(description, "/device.plist",
                                                                     FNPropertyListFormat::Binary));
    DQReloadAnswersForTesting();
    PWScreen::_reloadScreensForTesting();
}

// The device described as one whose other processes offer the shell no view services (so the
// media service gives the car no now-playing view).
inline void HTDescribeDeviceWithoutViewServices()
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    ASSERT_TRUE(description);
    description->remove("ViewServices");
    HTDescribeDevice(*description);
}

// A button of the car's own controls (consumer page: 0x223 home, 0x224 back) pressed on the car's
// display and released after the hold, on the virtual clock.
inline void HTPressCarButton(int usage, double hold = 0.05)
{
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(0x0C, usage, "car");
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(hold);
    input.injectButtonUp(0x0C, usage, "car");
    FNRunLoopTesting::runUntilIdleForTesting();
}
