#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

// The device's screens come from device.plist: the main and the car entry, each with its points
// and scale; an entry without a size is refused.
TEST(PWScreen, ScreensOfTheDevice)
{
    FNTemporaryDevice device;
    FNLogCapture log;
    auto screens = FNValue::array({
        FNValue::dictionary({{"Identifier", "broken"}, {"Width", 0}, {"Height", 10}}),
        FNValue::dictionary({{"Identifier", "main"}, {"Width", 375}, {"Height", 667}, {"Scale", 2.0}}),
        FNValue::dictionary({{"Identifier", "car"}, {"Width", 800}, {"Height", 480}, {"Scale", 1.0}}),
    });
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"Screens", screens}}),
                                                                     "/device.plist", FNPropertyListFormat::XML));
    auto main = PWScreen::mainScreen();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, PWScreen::mainScreen());
    EXPECT_EQ(main->scale(), 2.0);
    EXPECT_EQ(main->_referenceBounds(), FNRect::make(0, 0, 375, 667));
    ASSERT_NE(PWScreen::_carScreen(), nullptr);
    EXPECT_EQ(PWScreen::_carScreen()->_referenceBounds(), FNRect::make(0, 0, 800, 480));
    EXPECT_TRUE(log.contains("ignoring the screen broken"));
}

// A device without a car display has no car screen.
TEST(PWScreen, NoCarScreenOnTheDemoPhone)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    ASSERT_NE(PWScreen::mainScreen(), nullptr);
    EXPECT_EQ(PWScreen::mainScreen()->scale(), 2.0);
    EXPECT_EQ(PWScreen::_carScreen(), nullptr);
}
