/*
 * Checks the shared audio controller through its two stores, the attributes by key and the volumes
 * by category. Both tests work on the same shared instance, so what one sets could be seen by the
 * other.
 */
#include "audio/AQSystemController.h"

#include <gtest/gtest.h>

#include <cmath>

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
    // Setting a null value removes the attribute, which also leaves the shared controller without
    // a category for whatever runs next.
    controller->setAttributeForKey(FNValue(), AQSystemController_CurrentlyActiveCategoryAttribute);
    EXPECT_TRUE(controller->attributeForKey(AQSystemController_CurrentlyActiveCategoryAttribute).isNull());
}

// Category volumes: none until set, kept within 0 to 1, a non-number refused.
TEST(AQSystemController, CategoryVolumes)
{
    auto controller = AQSystemController::sharedAQSystemController();
    // A starting value that is neither 0 nor 1 shows that a failed read leaves the caller's
    // variable alone.
    float volume = 0.25f;
    EXPECT_FALSE(controller->getVolumeForCategory(&volume, "Audio/Video"));
    EXPECT_EQ(volume, 0.25f);
    EXPECT_TRUE(controller->setVolumeToForCategory(1.5f, "Audio/Video"));
    EXPECT_TRUE(controller->getVolumeForCategory(&volume, "Audio/Video"));
    EXPECT_EQ(volume, 1.0f);
    // NaN compares false with both bounds, so a range check by comparison alone would not catch
    // it.
    EXPECT_FALSE(controller->setVolumeToForCategory(std::nanf(""), "Audio/Video"));
    EXPECT_FALSE(controller->getVolumeForCategory(&volume, "Ringtone"));
}
