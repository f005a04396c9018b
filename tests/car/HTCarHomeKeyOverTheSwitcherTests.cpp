#include "support/HTCarShellTestCase.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestCarScreen.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTUIController.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSServerSimulation.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCarKeysConsumerPage = 0x0C;
constexpr int kCarHomeKey = 0x223;

class HTCarHomeKeyOverTheSwitcherTest : public HTCarShellTestCase {};

} // namespace

// Whole shell: the car plugged in, Settings in front on the phone, the phone's home button pressed
// twice and the car's home key at once, the switcher still coming in: the shell goes home on the
// phone, the switcher's coming in cut short, and nothing is left half shown.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsTheSwitcherComesInGoesHome)
{
    bootUnlockedWithCarMaps();
    HTPlugInCarDisplay();
    runTransitions();
    ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Preferences")));
    runTransitions();
    HTDoublePressHomeButton();
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(kCarKeysConsumerPage, kCarHomeKey, "car");
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    input.injectButtonUp(kCarKeysConsumerPage, kCarHomeKey, "car");
    EXPECT_NO_THROW(runTransitions());
    advance(2);
    EXPECT_NO_THROW(runTransitions());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    // The switcher works again afterwards.
    HTDoublePressHomeButton();
    runTransitions();
    EXPECT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    HTClickHomeButton();
    advance(1);
    runTransitions();
    EXPECT_FALSE(HTUIController::sharedInstance()->isAppSwitcherShowing());
}
