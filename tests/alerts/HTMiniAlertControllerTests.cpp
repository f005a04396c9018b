#include "alerts/HTAlertTestItem.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTMiniAlertController.h"
#include "foundation/FCNotifyCenter.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

class HTMiniAlertControllerTest : public HTUnlockedShellTestCase {
protected:
    static std::shared_ptr<HTMiniAlertController> minis() { return HTMiniAlertController::sharedInstance(); }
    std::shared_ptr<HTFlagAlertItem> showItem()
    {
        auto item = std::make_shared<HTFlagAlertItem>("shell", journal, HTFlagAlertItem::Flags());
        HTAlertItemsController::sharedInstance()->activateAlertItem(item);
        runUntilIdle();
        return item;
    }
    static bool canShowAlerts(const std::string& bundleIdentifier)
    {
        return app(bundleIdentifier)->mainScene()->settings()->canShowAlerts();
    }
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

// Who is recorded decides whether the shell's own small alerts may show.
TEST_F(HTMiniAlertControllerTest, CanShowAlertsByWhoIsRecorded)
{
    launch(kNotes);
    EXPECT_TRUE(hearth()->canShowAlerts());
    minis()->displayWillShowMiniAlert(app(kNotes));
    EXPECT_FALSE(hearth()->canShowAlerts());
    EXPECT_TRUE(minis()->miniAlertVisible());
    minis()->displayWillShowMiniAlert(hearth());
    EXPECT_TRUE(hearth()->canShowAlerts());
    minis()->displayWillDismissMiniAlert(app(kNotes));
    minis()->displayWillDismissMiniAlert(hearth());
    EXPECT_FALSE(minis()->miniAlertVisible());
}

// An application's small alert tried while a shell sheet shows is hidden at once and not recorded;
// when the sheet goes, state 0 is published and the application's scene may show alerts again.
TEST_F(HTMiniAlertControllerTest, ApplicationAlertsWaitForTheShellsSheet)
{
    launch(kNotes);
    auto item = showItem();
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->stateForName(HTShowingAlertItemNotification), 1u);
    minis()->displayWillShowMiniAlert(app(kNotes));
    EXPECT_FALSE(minis()->isPresenterRecorded(kNotes));
    EXPECT_FALSE(canShowAlerts(kNotes));
    const unsigned fencesBefore = PWWindow::_synchronizeDrawingCountForTesting();
    HTAlertItemsController::sharedInstance()->deactivateAlertItem(item);
    runUntilIdle();
    EXPECT_EQ(FCNotifyCenter::sharedInstance()->stateForName(HTShowingAlertItemNotification), 0u);
    EXPECT_TRUE(canShowAlerts(kNotes));
    EXPECT_EQ(PWWindow::_synchronizeDrawingCountForTesting() - fencesBefore, 1u);
}

// A recorded application's small alerts are hidden while a sheet pops up, and stay hidden while a
// full-screen alert is up after the sheet went.
TEST_F(HTMiniAlertControllerTest, FullScreenAlertKeepsApplicationAlertsHidden)
{
    launch(kNotes);
    minis()->displayWillShowMiniAlert(app(kNotes));
    auto item = showItem();
    EXPECT_FALSE(canShowAlerts(kNotes));
    EXPECT_TRUE(PWAlertView::isHearthAlertDisplayingOverApplicationAlert());
    auto fullScreen = std::make_shared<HTAlert>();
    HTWorkspaceActivateAlert(fullScreen);
    runUntilIdle();
    ASSERT_EQ(HTWorkspaceActiveAlert(), fullScreen);
    HTAlertItemsController::sharedInstance()->deactivateAlertItem(item);
    runUntilIdle();
    EXPECT_FALSE(canShowAlerts(kNotes));
}

// An application that exits while its small alert is recorded is forgotten; another
// application's exit leaves it recorded.
TEST_F(HTMiniAlertControllerTest, ExitedApplicationIsForgotten)
{
    launch(kNotes);
    minis()->displayWillShowMiniAlert(app(kNotes));
    ASSERT_TRUE(minis()->isPresenterRecorded(kNotes));
    minis()->deactivateAlertItemsForDisplay(hearth());
    EXPECT_TRUE(minis()->isPresenterRecorded(kNotes));
    SHProcessManager::sharedInstance()->simulateExitOfProcess(process(kNotes), 0);
    runTransitions();
    EXPECT_FALSE(minis()->isPresenterRecorded(kNotes));
    EXPECT_TRUE(hearth()->canShowAlerts());
}

} // namespace
