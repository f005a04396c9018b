#include "audio/AQSystemController.h"

#include <gtest/gtest.h>

// Every client sees one audio system: what is set is read back until removed.
TEST(AQSystemController, OneSharedSetOfAttributes)
{
    auto controller = AQSystemController::sharedAQSystemController();
    EXPECT_EQ(AQSystemController::sharedInstance(), controller);
    EXPECT_TRUE(controller->attributeForKey(AQSystemController_CurrentlyActiveCategoryAttribute).isNull());
    controller->setAttributeForKey("Ringtone", AQSystemController_CurrentlyActiveCategoryAttribute);
    EXPECT_EQ(AQSystemController::sharedAQSystemController()->attributeForKey(
                  AQSystemController_CurrentlyActiveCategoryAttribute),
              FNValue("Ringtone"));
    controller->setAttributeForKey(FNValue(), AQSystemController_CurrentlyActiveCategoryAttribute);
    EXPECT_TRUE(controller->attributeForKey(AQSystemController_CurrentlyActiveCategoryAttribute).isNull());
}
