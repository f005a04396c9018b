#include "applications/HTApplicationPlaceholderController.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "gestures/HTSwitchAppList.h"
#include "groundwork/GWAuditToken.h"
#include "homescreen/HTIconController.h"
#include "managedconfig/MNProfileConnection.h"
#include "ports/MPClient.h"
#include "services/HTMachServices.h"
#include "stagehand/SHApplicationLibrary.h"
#include "support/HTDemoDevice.h"
#include "workspace/HTWorkspaceHome.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using Found = std::optional<std::string>;

// The unlocked demo tablet with the puzzler, maps and notes applications used in that order, so
// the switcher holds notes, maps, puzzler, most recent first.
class HTSwitchAppListTest : public HTUnlockedShellTestCase {
protected:
    HTSwitchAppListTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kPuzzler);
        launch(kMaps);
        launch(kNotes);
    }
};

// The list walks the switcher's order and passes over maps while it may not be shown: restricted,
// downloading an update or with its icon hidden; at either end there is nothing further.
TEST_F(HTSwitchAppListTest, SkipsApplicationsThatMayNotBeShown)
{
    auto profile = MNProfileConnection::sharedConnection();
    auto icons = HTIconController::sharedInstance();
    struct Case {
        const char* name;
        std::function<void()> takeMapsAway;
        std::function<void()> giveMapsBack;
    };
    const Case cases[] = {
        {"shown", [] {}, [] {}},
        {"restricted",
         [&] { profile->setEffectiveValueForSetting(FNValue::array({kMaps}), MNSettingRestrictedAppBundleIDs); },
         [&] { profile->setEffectiveValueForSetting(FNValue(), MNSettingRestrictedAppBundleIDs); }},
        {"hidden icon", [&] { icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {kMaps}); },
         [&] { icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {}); }},
        // Last: the update's placeholder stays while the clock stands still.
        {"downloading",
         [] {
             SHApplicationLibrary::sharedInstance()->beginDownload(
                 {kMaps, "Maps", SHApplicationPlaceholderInstallTypeStore, "Maps", FNValue::dictionary({}), 50, 1.0});
         },
         [] {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.takeMapsAway();
        runUntilIdle();
        const bool shown = std::string(test.name) == "shown";
        HTSwitchAppList list;
        EXPECT_EQ(list.list(), (std::vector<std::string>{kNotes, kMaps, kPuzzler}));
        EXPECT_EQ(list.applicationBundleIDAfterBundleID(kNotes), Found(shown ? kMaps : kPuzzler));
        EXPECT_EQ(list.applicationBundleIDBeforeBundleID(kPuzzler), Found(shown ? kMaps : kNotes));
        EXPECT_EQ(list.containsBundleID(kMaps), shown);
        EXPECT_EQ(list.applicationBundleIDBeforeBundleID(kNotes), std::nullopt) << "nothing newer than the newest";
        EXPECT_EQ(list.applicationBundleIDAfterBundleID(kPuzzler), std::nullopt) << "nothing older than the oldest";
        EXPECT_EQ(list.applicationBundleIDAfterBundleID("com.example.absent"), std::nullopt);
        EXPECT_FALSE(list.containsBundleID("com.example.absent"));
        EXPECT_NE(list.description().find("list = ("), std::string::npos) << list.description();
        test.giveMapsBack();
        runUntilIdle();
    }
}

// A copy keeps its own identifiers; a reset takes the switcher's order again.
TEST_F(HTSwitchAppListTest, CopiesAreIndependentAndResetFollowsTheSwitcher)
{
    HTSwitchAppList list;
    auto copy = list.copy();
    copy->setList({kPuzzler});
    EXPECT_EQ(list.list().size(), 3u);
    launch(kPuzzler);
    list.resetList();
    EXPECT_EQ(list.list(), (std::vector<std::string>{kPuzzler, kNotes, kMaps}));
    EXPECT_EQ(copy->list(), (std::vector<std::string>{kPuzzler}));
}

// Moves to applications rebuild the controller's list unless clear requests are ignored; the
// count may not go below zero.
TEST_F(HTSwitchAppListTest, ClearRequestsAreIgnoredWhileAProgrammaticSwitchIsPending)
{
    auto ui = HTUIController::sharedInstance();
    EXPECT_EQ(ui->_switchAppList()->list().front(), kNotes);
    ui->_beginIgnoringSwitchAppListClearRequests();
    launch(kPuzzler);
    EXPECT_EQ(ui->_switchAppList()->list().front(), kNotes) << "kept while ignored";
    ui->_endIgnoringSwitchAppListClearRequests();
    EXPECT_FALSE(ui->_isIgnoringSwitchAppListClearRequests());
    launch(kMaps);
    EXPECT_EQ(ui->_switchAppList()->list(), (std::vector<std::string>{kMaps, kPuzzler, kNotes}));
    EXPECT_THROW(ui->_endIgnoringSwitchAppListClearRequests(), FNInternalInconsistencyException);
}

// Accessibility's requests over the shell's service switch to the older and the newer
// application without fingers, keeping the list they walk until the switch has finished.
TEST_F(HTSwitchAppListTest, ProgrammaticSwitchWalksTheList)
{
    auto ui = HTUIController::sharedInstance();
    auto stranger = GWAuditToken::tokenWithFields({.pid = 4242});
    auto ask = [&](std::int32_t message) {
        auto pending = MPClient(stranger).send(kHTMainServiceName, MPRequestBuilder(message).build());
        ASSERT_EQ(pending.sendResult, kMPSuccess);
        std::optional<MPReply> reply;
        for (int turn = 0; turn < 2000 && !reply; ++turn) {
            runUntilIdle();
            reply = pending.wait(turn ? 0.005 : 0);
        }
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
        runTransitions();
    };
    constexpr std::int32_t kMoveToLeft = 2000079, kMoveToRight = 2000080;
    ask(kMoveToRight);
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kMaps));
    EXPECT_FALSE(ui->_isIgnoringSwitchAppListClearRequests());
    EXPECT_EQ(ui->_switchAppList()->list().front(), kNotes) << "the switch's own move keeps the list";
    ask(kMoveToRight);
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kPuzzler));
    ask(kMoveToRight);
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kPuzzler)) << "nothing older";
    ask(kMoveToLeft);
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kMaps));
}

} // namespace
