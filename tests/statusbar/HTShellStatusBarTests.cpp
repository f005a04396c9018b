#include "HTStatusBarTestSupport.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "lockscreen/HTLockScreenManager.h"
#include "power/BYBatteryDeviceController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"

namespace {

class HTShellStatusBarTest : public HTShellTestCase {
protected:
    explicit HTShellStatusBarTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
};

class HTShellTabletStatusBarTest : public HTShellStatusBarTest {
protected:
    HTShellTabletStatusBarTest() : HTShellStatusBarTest("demo-tablet") {}
};

// A demo device unlocked on its home screen, its radio registered with an operator.
class HTHomeScreenStatusBarTest : public HTUnlockedShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTHomeScreenStatusBarTest() : HTUnlockedShellTestCase(GetParam()) {}
};

} // namespace

// The launch changes every item inside one block: the server gets the whole record in one post,
// and the shell's own bar shows it.
TEST_F(HTShellStatusBarTest, BootPostsTheWholeRecordOnce)
{
    boot();
    EXPECT_EQ(PWStatusBarServer::postCount(), 1u);
    const PWStatusBarData& posted = PWStatusBarServer::currentData();
    EXPECT_EQ(posted.itemIsEnabled[0], 1);
    EXPECT_EQ(posted.itemIsEnabled[8], 1);
    EXPECT_NE(std::string(posted.timeString), "");
    auto bar = hearth()->statusBar();
    EXPECT_EQ(std::memcmp(&bar->currentData(), &posted, sizeof posted), 0);
    EXPECT_TRUE(bar->showsTime());
    EXPECT_FALSE(hearth()->statusBarWindow()->isHidden());
}

// On a locked tablet on external power with the percentage off, the posted record shows the
// percentage; unlocking takes it away in the next post.
TEST_F(HTShellTabletStatusBarTest, LockedTabletOnPowerShowsThePercentage)
{
    boot();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 0);
    BYBatteryDeviceController::sharedInstance()->publishInternalReadings({.percentCharge = 64, .powerSourceState = 2});
    runUntilIdle();
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 1);
    EXPECT_EQ(std::string(PWStatusBarServer::currentData().batteryDetailString), "64%");
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runUntilIdle();
    HTStatusBarStateAggregator::sharedInstance()->updateStatusBarItem(9);
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 0);
}

// The shell's own status bar over the home screen: the time in the middle, the operator and its
// signal on the left, the battery on the right.
TEST_P(HTHomeScreenStatusBarTest, DrawsOverTheHomeScreen)
{
    HTReportRadioInService("Hearth", 4);
    BYBatteryDeviceController::sharedInstance()->publishInternalReadings({.percentCharge = 72});
    runUntilIdle();
    const PWStatusBarData& shown = hearth()->statusBar()->currentData();
    // A tablet without a cellular radio shows its name instead.
    EXPECT_EQ(std::string(shown.serviceString), std::string(GetParam()) == "demo-phone" ? "Hearth" : "Demo Tablet");
    EXPECT_EQ(shown.batteryCapacity, 72);

    auto image = HTRenderScreenToTestImage(std::string("statusbar-over-home-") + GetParam(), 1);
    ASSERT_TRUE(image);
    const double width = image->size().width;
    auto whiteness = [&](double x, double w) {
        const auto color = image->averageColor(FNRect::make(x, 4, w, 12));
        return color ? (color->red + color->green + color->blue) / 3 : 0.0;
    };
    auto below = image->averageColor(FNRect::make(width / 2 - 20, 24, 40, 12));
    ASSERT_TRUE(below);
    EXPECT_GT(whiteness(width / 2 - 25, 50), (below->red + below->green + below->blue) / 3 + 0.05) << "the time";
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTHomeScreenStatusBarTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const auto& info) { return std::string(info.param) == "demo-phone" ? "Phone" : "Tablet"; });
