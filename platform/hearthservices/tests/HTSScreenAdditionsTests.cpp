#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthservices/HTSScreenAdditions.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

// Only the car display's screen counts as the car screen; nothing is not one.
TEST(HTSScreenAdditions, CarScreen)
{
    FNTemporaryDevice device;
    auto screens = FNValue::array({
        FNValue::dictionary({{"Identifier", "main"}, {"Width", 375}, {"Height", 667}, {"Scale", 2.0}}),
        FNValue::dictionary({{"Identifier", "car"}, {"Width", 800}, {"Height", 480}, {"Scale", 1.0}}),
    });
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"Screens", screens}}),
                                                                     "/device.plist", FNPropertyListFormat::XML));
    EXPECT_TRUE(hts_isCarScreen(PWScreen::_carScreen()));
    EXPECT_FALSE(hts_isCarScreen(PWScreen::mainScreen()));
    EXPECT_FALSE(hts_isCarScreen(std::make_shared<PWScreen>("car", FNRect::make(0, 0, 800, 480), 1.0)));
    EXPECT_FALSE(hts_isCarScreen(nullptr));
}
