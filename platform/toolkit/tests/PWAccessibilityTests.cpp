#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"

#include <gtest/gtest.h>

// Reduce motion is off on a device that never set it and follows the global preferences.
TEST(PWAccessibility, ReduceMotionFollowsTheGlobalPreferences)
{
    FNTemporaryDevice device;
    EXPECT_FALSE(PWAccessibilityIsReduceMotionEnabled());
    auto writer = FNUserDefaults::withDomain(".GlobalPreferences");
    writer->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    ASSERT_TRUE(writer->synchronize());
    FNUserDefaults::globalDomain()->synchronize();
    EXPECT_TRUE(PWAccessibilityIsReduceMotionEnabled());
}
