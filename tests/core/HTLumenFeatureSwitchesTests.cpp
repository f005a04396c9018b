#include "core/HTLumenFeatureSwitches.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNTemporaryDevice.h"
#include "settings/HTLumenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTDemoDevice.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<HTLumenSettings> lumenSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->lumenSettings();
}

} // namespace

// Both switches are on by default and keep their first reading for the life of the process.
TEST(HTLumenFeatureSwitches, KeepTheirFirstReading)
{
    FNTemporaryDevice device(kDemoPhone);
    EXPECT_TRUE(HTLumenOnMinusPageEnabled());
    EXPECT_TRUE(HTLumenHomeScreenGestureEnabled());
    lumenSettings()->setEnableLumenOnMinusPage(false);
    lumenSettings()->setEnableLumenHomeScreenGesture(false);
    EXPECT_TRUE(HTLumenOnMinusPageEnabled());
    EXPECT_TRUE(HTLumenHomeScreenGestureEnabled());
}

// Devices of the Q9 generation keep search off the page left of the first page by default.
TEST(HTLumenFeatureSwitches, Q9DevicesHaveNoSearchPage)
{
    FNTemporaryDevice device(kDemoPhone);
    DQSetAnswerForTesting("q9-chip", true);
    EXPECT_FALSE(HTLumenOnMinusPageEnabled());
    EXPECT_TRUE(HTLumenHomeScreenGestureEnabled());
    lumenSettings()->setDefaultValues();
    EXPECT_FALSE(lumenSettings()->enableLumenOnMinusPage());
}
