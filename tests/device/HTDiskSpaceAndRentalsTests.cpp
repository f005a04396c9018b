#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "compositing/LYMediaTime.h"
#include "device/HTDiskSpaceAlertItem.h"
#include "device/HTVODController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFileIO.h"
#include "kernel/KNKernelQueue.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceApplication.h"

#include <gtest/gtest.h>

namespace {

class HTDiskSpaceAlertTest : public HTUnlockedShellTestCase {
protected:
    void lowDisk()
    {
        KNKernelQueue::postFileSystemEvent(kKNFileSystemLowDisk);
        runUntilIdle();
    }
    static std::vector<std::shared_ptr<HTAlertItem>> alerts()
    {
        return HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTDiskSpaceAlertItem>();
    }
    void dismissAlert()
    {
        ASSERT_EQ(alerts().size(), 1u);
        HTTapAlertButtonTitled(alerts().front()->alertSheet(), "Done");
        runTransitions();
        EXPECT_TRUE(alerts().empty());
    }
};

} // namespace

// A low-disk event shows the alert at most once every 300 s, and never while one is up; an event
// meanwhile does not move the time of the last alert.
TEST_F(HTDiskSpaceAlertTest, AlertsAtMostOnceEveryFiveMinutes)
{
    lowDisk();
    const double first = LYCurrentMediaTime();
    ASSERT_EQ(alerts().size(), 1u);
    auto sheet = alerts().front()->alertSheet();
    EXPECT_EQ(sheet->title(), "Storage Almost Full");
    EXPECT_EQ(sheet->numberOfLinesInMessage(), 5);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), std::optional<std::string>("Done"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), std::optional<std::string>("Settings"));
    runTransitions();
    advance(1);
    runUntilIdle();
    HTRenderScreenToTestImage("low-disk-alert", PWScreen::mainScreen()->scale());

    advance(10);
    lowDisk();
    EXPECT_EQ(alerts().size(), 1u) << "one alert at a time";
    advance(240);
    lowDisk();
    EXPECT_EQ(alerts().size(), 1u);
    dismissAlert();
    lowDisk();
    EXPECT_TRUE(alerts().empty()) << "within 300 s of the first alert";
    // The events while it was up did not move the time of the last alert.
    advance(first + 301 - LYCurrentMediaTime());
    lowDisk();
    EXPECT_EQ(alerts().size(), 1u) << "301 s after the first alert";
}

// The settings button opens the settings' storage page.
TEST_F(HTDiskSpaceAlertTest, SettingsOpensTheStoragePage)
{
    lowDisk();
    ASSERT_EQ(alerts().size(), 1u);
    HTTapAlertButtonTitled(alerts().front()->alertSheet(), "Settings");
    runTransitions();
    EXPECT_TRUE(alerts().empty());
    auto settings = app("com.varnel.Preferences");
    ASSERT_TRUE(process("com.varnel.Preferences"));
    EXPECT_EQ(HTWorkspacePrimaryApplication(), settings);
}

// Rentals keep the music application running in the background: none, an empty list or a damaged
// file launch nothing; a rental announced later launches it.
TEST(HTVODControllerPaths, TheRentalsListLivesWithTheMediaStore)
{
    EXPECT_EQ(HTVODController::rentalsPath(), "/home/Media/Melodeon_Control/Melodeon/Rentals.plist");
}

class HTRentalsTest : public HTUnlockedShellTestCase {
protected:
    void announceRental(const FNValue& rentals)
    {
        writePlist(HTVODController::rentalsPath(), FNValue::dictionary({{"Rentals", rentals}}));
        FCNotifyCenter::sharedInstance()->post("com.varnel.melodeonstored.RentalAdded");
        runTransitions();
    }
};

TEST_F(HTRentalsTest, ARentalLaunchesTheMusicApplicationInTheBackground)
{
    ASSERT_TRUE(HTVODController::sharedInstance());
    EXPECT_FALSE(process("com.varnel.Music")) << "no rentals file";
    announceRental(FNValue::array({}));
    EXPECT_FALSE(process("com.varnel.Music")) << "an empty list";
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>Rentals";
    ASSERT_TRUE(FNDataWriteToFile(FNData(damaged.begin(), damaged.end()), HTVODController::rentalsPath()));
    FCNotifyCenter::sharedInstance()->post("com.varnel.melodeonstored.RentalAdded");
    runTransitions();
    EXPECT_FALSE(process("com.varnel.Music")) << "a damaged list";
    announceRental(FNValue::array({FNValue::dictionary({{"title", "A Film"}})}));
    ASSERT_TRUE(process("com.varnel.Music"));
    EXPECT_NE(HTWorkspacePrimaryApplication(), app("com.varnel.Music")) << "launched suspended";
}
