#include "workspace/HTUnlockedShellTestCase.h"

#include "bulletins/HTBulletinAlertHandlerRegistry.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "bulletins/HTBulletinModalController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTUserAgent.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockScreenManager.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "settings/HTAlertItemsSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAlertView.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The alert queue of a test: writes down what it is asked and makes each sheet.
struct ModalTestPresenter : HTAlertItemPresenter {
    std::vector<std::shared_ptr<HTAlertItem>> shown;
    std::vector<std::pair<std::shared_ptr<HTAlertItem>, int>> deactivated;
    void activateAlertItem(const std::shared_ptr<HTAlertItem>& item) override
    {
        item->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(false, false);
        shown.push_back(item);
    }
    void deactivateAlertItemReason(const std::shared_ptr<HTAlertItem>& item, HTAlertItemDeactivationReason reason) override
    {
        deactivated.emplace_back(item, reason);
    }
};

// A handler a plug-in registers for a section: binds what it is told to and writes down events.
struct ModalTestHandler : HTBulletinAlertHandler {
    bool binds = true;
    std::vector<std::string> events;
    bool bindBulletinForRegistry(const std::shared_ptr<POBulletin>&, const std::shared_ptr<HTBulletinAlertHandlerRegistry>&) override
    {
        return binds;
    }
    void handleEventWithBulletinForRegistry(int event, const std::shared_ptr<POBulletin>& bulletin,
                                            const std::shared_ptr<HTBulletinAlertHandlerRegistry>&) override
    {
        events.push_back(std::to_string(event) + " " + bulletin->bulletinID());
    }
};

std::shared_ptr<POBulletin> modalTestBulletin(const std::string& identifier, const std::string& section = "com.varnel.Mailer")
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID(section);
    bulletin->setTitle("Title " + identifier);
    bulletin->setMessage("Message " + identifier);
    return bulletin;
}

// The modal bulletin controller of the demo phone booted unlocked, its alerts going to a test
// queue.
class HTBulletinModalControllerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        HTAlertItem::setPresenter(presenter_);
        modal_ = HTBulletinModalController::sharedInstance();
    }

    std::optional<bool> add(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed, bool lightsAndSirens = true)
    {
        std::optional<bool> replied;
        modal_->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*modal_->observer(), bulletin, feed, lightsAndSirens,
                                                                      [&](bool acted) { replied = acted; });
        return replied;
    }
    std::vector<std::string> shownTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& item : presenter_->shown)
            titles.push_back(item->alertSheet()->title());
        return titles;
    }

    std::shared_ptr<ModalTestPresenter> presenter_ = std::make_shared<ModalTestPresenter>();
    std::shared_ptr<HTBulletinModalController> modal_;
};

struct ModalFeedCase {
    std::uint32_t feed;
    bool lightsAndSirens;
    bool acts;
};

class HTBulletinModalFeedTest : public HTBulletinModalControllerTest, public testing::WithParamInterface<ModalFeedCase> {};

} // namespace

// Only the modal feed with lights and sirens makes an alert; the reply says so.
TEST_P(HTBulletinModalFeedTest, ActsOnlyOnTheModalFeed)
{
    const auto c = GetParam();
    EXPECT_EQ(add(modalTestBulletin("b"), c.feed, c.lightsAndSirens), std::optional<bool>(c.acts));
    EXPECT_EQ(presenter_->shown.size(), c.acts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Feeds, HTBulletinModalFeedTest,
                         testing::Values(ModalFeedCase{8, true, false}, ModalFeedCase{4, false, false},
                                         ModalFeedCase{4, true, true}, ModalFeedCase{12, true, true},
                                         ModalFeedCase{2, true, false}), TSParamName());

// While the window is busy add, modify and remove wait in arrival order and run in that order
// when it is free; a remove then takes away the alert (reason 4 for the item).
TEST_F(HTBulletinModalControllerTest, BusyWindowHoldsEventsInOrder)
{
    auto window = HTBulletinWindowController::sharedInstance();
    window->setBusyForReason(true, "test");
    auto bulletin = modalTestBulletin("b");
    add(bulletin, 4);
    modal_->observerModifyBulletin(*modal_->observer(), bulletin);
    modal_->observerRemoveBulletin(*modal_->observer(), bulletin);
    EXPECT_EQ(modal_->queuedEventCount(), 3u);
    EXPECT_TRUE(presenter_->shown.empty());
    window->setBusyForReason(false, "test");
    EXPECT_EQ(modal_->queuedEventCount(), 0u);
    ASSERT_EQ(presenter_->shown.size(), 1u);
    ASSERT_EQ(presenter_->deactivated.size(), 1u);
    EXPECT_EQ(presenter_->deactivated.front().first, presenter_->shown.front());
}

// Marking the lock screen's bulletins read drops the queued adds only: a withdrawal still takes
// away the alert it is for.
TEST_F(HTBulletinModalControllerTest, MarkReadDropsOnlyQueuedAdds)
{
    auto shownFirst = modalTestBulletin("shown");
    add(shownFirst, 4);
    ASSERT_EQ(presenter_->shown.size(), 1u);
    auto window = HTBulletinWindowController::sharedInstance();
    window->setBusyForReason(true, "test");
    add(modalTestBulletin("waiting"), 4);
    modal_->observerRemoveBulletin(*modal_->observer(), shownFirst);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTMarkLockedBulletinsAsReadNotification);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(modal_->queuedEventCount(), 1u);
    window->setBusyForReason(false, "test");
    EXPECT_EQ(presenter_->shown.size(), 1u) << "the dropped add never ran";
    ASSERT_EQ(presenter_->deactivated.size(), 1u);
    EXPECT_EQ(presenter_->deactivated.front().first, presenter_->shown.front());
}

// A second add of the same bulletin makes a new alert that takes the earlier one away once it is
// shown; invalidation takes the latest away.
TEST_F(HTBulletinModalControllerTest, SecondAddSupersedes)
{
    auto bulletin = modalTestBulletin("b");
    add(bulletin, 4);
    add(bulletin, 4);
    ASSERT_EQ(presenter_->shown.size(), 2u);
    auto second = std::static_pointer_cast<HTBulletinModalAlert>(presenter_->shown[1]);
    EXPECT_EQ(second->superseded(), presenter_->shown[0]);
    EXPECT_TRUE(presenter_->deactivated.empty());
    second->didActivate();
    ASSERT_EQ(presenter_->deactivated.size(), 1u);
    EXPECT_EQ(presenter_->deactivated[0].first, presenter_->shown[0]);
    EXPECT_EQ(second->superseded(), nullptr);
    modal_->observerNoteInvalidatedBulletinIDs(*modal_->observer(), {"b"});
    ASSERT_EQ(presenter_->deactivated.size(), 2u);
    EXPECT_EQ(presenter_->deactivated[1].first, second);
}

// Quiet mode (value 1) keeps alerts of bulletins that do not override it; any other value ends it.
TEST_F(HTBulletinModalControllerTest, QuietModeSuppressesAdds)
{
    modal_->observerNoteAlertBehaviorOverridesChanged(*modal_->observer(), 1);
    add(modalTestBulletin("quiet"), 4);
    auto loud = modalTestBulletin("loud");
    loud->setBulletinAlertShouldOverrideQuietMode(true);
    add(loud, 4);
    modal_->observerNoteAlertBehaviorOverridesChanged(*modal_->observer(), 3);
    add(modalTestBulletin("after"), 4);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Title loud", "Title after"}));
}

// A handler registered for a section claims its bulletins and hears their events; bulletins of
// other sections fall back to the controller's own alerts.
TEST_F(HTBulletinModalControllerTest, RegisteredHandlersClaimTheirSection)
{
    auto handler = std::make_shared<ModalTestHandler>();
    HTUserAgent::sharedUserAgent()->modalBulletinAlertHandlerRegistry()->addAlertHandlerForSection(handler, "com.varnel.Phone");
    auto call = modalTestBulletin("call", "com.varnel.Phone");
    add(call, 4);
    modal_->observerModifyBulletin(*modal_->observer(), call);
    modal_->observerRemoveBulletin(*modal_->observer(), call);
    add(modalTestBulletin("mail"), 4);
    EXPECT_EQ(handler->events, (std::vector<std::string>{"0 call", "1 call", "2 call"}));
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Title mail"});
}

// The alert-items tunable switches the registered handlers off at once: their section's
// bulletins get the controller's own alert; switched back on, the handler claims them again.
TEST_F(HTBulletinModalControllerTest, AlertItemsTunableSwitchesHandlersOff)
{
    auto handler = std::make_shared<ModalTestHandler>();
    auto registry = HTUserAgent::sharedUserAgent()->modalBulletinAlertHandlerRegistry();
    registry->addAlertHandlerForSection(handler, "com.varnel.Phone");
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->alertItemsSettings();
    settings->setDisablePOHandlers(true);
    EXPECT_TRUE(registry->alertHandlersForSection("com.varnel.Phone").empty());
    add(modalTestBulletin("first", "com.varnel.Phone"), 4);
    EXPECT_TRUE(handler->events.empty());
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Title first"});

    settings->setDisablePOHandlers(false);
    EXPECT_EQ(registry->alertHandlersForSection("com.varnel.Phone").size(), 1u);
    add(modalTestBulletin("second", "com.varnel.Phone"), 4);
    EXPECT_EQ(handler->events, std::vector<std::string>{"0 second"});
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Title first"});
}

namespace {

struct SheetCase {
    int supplementary;
    bool launchingDefault;
    std::vector<std::string> buttons;
    long defaultIndex;
    // After choosing the options button, or empty.
    std::vector<std::string> options;
};

class HTBulletinModalSheetTest : public HTBulletinModalControllerTest, public testing::WithParamInterface<SheetCase> {};

} // namespace

// The sheet offers close and open; with supplementary actions and an opening default, close and
// the options behind one button (at most four of them, then close last as the default button).
TEST_P(HTBulletinModalSheetTest, OffersCloseOpenOrOptions)
{
    const auto c = GetParam();
    auto bulletin = modalTestBulletin("b");
    if (c.launchingDefault)
        bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.Mailer", nullptr));
    std::vector<std::shared_ptr<POAction>> actions;
    for (int i = 0; i < c.supplementary; ++i)
        actions.push_back(POAction::actionWithIdentifierTitle("s" + std::to_string(i), "Action " + std::to_string(i)));
    bulletin->setSupplementaryActions(actions);
    add(bulletin, 4);
    ASSERT_EQ(presenter_->shown.size(), 1u);
    auto sheet = presenter_->shown[0]->alertSheet();
    std::vector<std::string> titles;
    for (long i = 0; i < sheet->numberOfButtons(); ++i)
        titles.push_back(sheet->buttonTitleAtIndex(i).value_or("?"));
    EXPECT_EQ(titles, c.buttons);
    EXPECT_EQ(sheet->defaultButtonIndex(), c.defaultIndex);
    if (c.options.empty())
        return;
    presenter_->shown[0]->alertViewClickedButtonAtIndex(sheet, 1);
    ASSERT_EQ(presenter_->shown.size(), 2u);
    EXPECT_EQ(presenter_->shown[1], presenter_->shown[0]) << "shown anew";
    auto options = presenter_->shown[1]->alertSheet();
    titles.clear();
    for (long i = 0; i < options->numberOfButtons(); ++i)
        titles.push_back(options->buttonTitleAtIndex(i).value_or("?"));
    EXPECT_EQ(titles, c.options);
    EXPECT_EQ(options->defaultButtonIndex(), long(c.options.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, HTBulletinModalSheetTest,
    testing::Values(SheetCase{0, true, {"Close", "Open"}, 0, {}}, SheetCase{0, false, {"Close"}, 0, {}},
                    SheetCase{1, false, {"Action 0", "Close"}, 0, {}},
                    SheetCase{1, true, {"Close", "Options"}, 0, {"Open", "Action 0", "Close"}},
                    SheetCase{5, true, {"Close", "Options"}, 0,
                              {"Open", "Action 0", "Action 1", "Action 2", "Action 3", "Close"}}), TSParamName());

// Over the lock screen a withdrawal waits; once the interface is unlocked again it runs 1.0 s
// later and takes the alert away (reason 4), while the add queued beside it was dropped when the
// unlock marked the lock screen's bulletins read.
TEST_F(HTBulletinModalControllerTest, QueuedEventsRunASecondAfterTheUnlock)
{
    auto shownFirst = modalTestBulletin("shown");
    add(shownFirst, 4);
    ASSERT_EQ(presenter_->shown.size(), 1u);
    auto lockScreen = HTLockScreenManager::sharedInstance();
    lockScreen->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(lockScreen->isUILocked());
    modal_->observerRemoveBulletin(*modal_->observer(), shownFirst);
    add(modalTestBulletin("waiting"), 4);
    EXPECT_EQ(modal_->queuedEventCount(), 2u);
    lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
    runUntilIdle();
    ASSERT_FALSE(lockScreen->isUILocked());
    EXPECT_EQ(modal_->queuedEventCount(), 1u) << "the add was dropped";
    EXPECT_TRUE(presenter_->deactivated.empty());
    advance(HTBulletinModalController::kUnlockRetryDelay);
    runTransitions();
    EXPECT_EQ(modal_->queuedEventCount(), 0u);
    ASSERT_EQ(presenter_->deactivated.size(), 1u);
    EXPECT_EQ(presenter_->deactivated.front().first, presenter_->shown.front());
    EXPECT_EQ(presenter_->shown.size(), 1u);
}
