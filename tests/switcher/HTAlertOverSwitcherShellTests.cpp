#include "switcher/HTSwitcherShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTUserNotificationRequest.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTUserNotificationAlert.h"
#include "controlcenter/HTControlCenterController.h"
#include "foundation/FCUserNotification.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "ports/MPClient.h"
#include "services/HTServicePeers.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kAlertOverNotes = "com.varnel.notes";
constexpr const char* kAlertOverMaps = "com.varnel.Maps";

} // namespace

// The demo phone with the switcher up over Notes and Maps when a daemon's alert comes in, and the
// home button pressed under it.
class HTAlertOverSwitcherShellTest : public HTSwitcherShellTestCase {
protected:
    void SetUp() override
    {
        HTSwitcherShellTestCase::SetUp();
        launch(kAlertOverNotes);
        launch(kAlertOverMaps);
        doublePressHome();
        ASSERT_TRUE(switcher()->isVisible());
    }
    // The daemon's alert, which a home press may or may not dismiss; the reply stays pending.
    void postAlert(bool allowMenuButtonDismissal)
    {
        auto sender = HTStartEntitledDaemon("com.varnel.test.notifier", {HTUserNotificationEntitlement})->auditToken();
        pending_ = MPClient(sender).send(
            kFCUserNotificationPortName,
            MPMessage{HTUserNotificationRequestBytes(0, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Disk Full"},
                                                                             {HTUserNotificationAllowMenuButtonDismissal,
                                                                              allowMenuButtonDismissal}})),
                      {}, {}, nullptr, nullptr});
        ASSERT_EQ(pending_.sendResult, kMPSuccess);
        runTransitions();
        ASSERT_TRUE(alerts()->hasVisibleAlert());
    }
    static std::shared_ptr<HTAlertItemsController> alerts() { return HTAlertItemsController::sharedInstance(); }

    MPClient::Pending pending_;
};

// A press dismisses an alert that lets the home button dismiss it, and the switcher stays under
// it; a second press then leaves the switcher. An alert that does not let it stays, and the press
// leaves the switcher from under it. The presses once did nothing at all.
TEST_F(HTAlertOverSwitcherShellTest, TheHomeButtonReachesTheAlertThenTheSwitcher)
{
    postAlert(true);
    pressHome();
    EXPECT_FALSE(alerts()->hasVisibleAlert());
    EXPECT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(pending_.take()) << "the daemon hears that its alert went";
    pressHome();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kAlertOverMaps));
}

// The alert that stays is drawn over Maps once the switcher has gone (PNG).
TEST_F(HTAlertOverSwitcherShellTest, AnAlertTheHomeButtonMayNotDismissStaysAndTheSwitcherGoes)
{
    postAlert(false);
    pressHome();
    EXPECT_TRUE(alerts()->hasVisibleAlert());
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kAlertOverMaps));
    ASSERT_TRUE(HTRenderScreenToTestImage("alert-kept-over-switcher-exit", 1));
}

// With the control centre in front of the switcher, the first press puts the centre away and the
// next reaches the alert.
TEST_F(HTAlertOverSwitcherShellTest, OverTheControlCenterThePressesGoInTurn)
{
    swipeUpControlCenter();
    ASSERT_TRUE(HTControlCenterController::sharedInstance()->isVisible());
    postAlert(true);
    pressHome();
    pressHome();
    EXPECT_FALSE(HTControlCenterController::sharedInstance()->isVisible());
    EXPECT_FALSE(alerts()->hasVisibleAlert());
    EXPECT_TRUE(switcher()->isVisible());
}
