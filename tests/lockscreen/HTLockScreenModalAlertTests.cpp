#include "support/HTShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertTestItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "hearthui/HTAlertItemSheetController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The booted demo phone, locked, taking alert items through the alert-items queue.
class HTLockScreenModalAlertTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
        if (!HTLockScreenManager::sharedInstance()->isUILocked()) {
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
                1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
    std::shared_ptr<HTFlagAlertItem> item(const std::string& name, HTFlagAlertItem::Flags flags = {})
    {
        return std::make_shared<HTFlagAlertItem>(name, journal_, flags);
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static std::shared_ptr<HTLockScreenModalAlertViewController> modal() { return lockScreen()->modalAlertController(); }
    static bool matchingDisabled() { return HTUIBiometricEventMonitor::sharedInstance()->isMatchingDisabled(); }
    bool journalHas(const std::string& entry) const
    {
        return std::find(journal_->begin(), journal_->end(), entry) != journal_->end();
    }

    std::shared_ptr<std::vector<std::string>> journal_ = std::make_shared<std::vector<std::string>>();
};

// A standalone modal alert controller, for what needs no queue behind it.
class HTLockScreenModalAlertControllerTest : public HTLockScreenModalAlertTest {};

} // namespace

// An item over the locked phone is presented over the lock screen's content, in the modal alert
// slot, with fingerprint matching off until a finger on its button dismisses it.
TEST_F(HTLockScreenModalAlertTest, ItemShowsOverTheLockScreenUntilItsButton)
{
    auto a = item("A");
    HTAlertItem::activateAlertItem(a);
    runTransitions();
    ASSERT_EQ(lockScreen()->currentAlertItem(), a);
    EXPECT_TRUE(matchingDisabled());
    EXPECT_EQ(HTUIBiometricEventMonitor::sharedInstance()->matchingDisabledRequesters(),
              (std::set<std::string>{"LockScreenAlertItemReason"}));
    auto view = lockScreen()->lockScreenView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->modalAlertView(), modal()->view());
    auto sheet = a->alertSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->message(), "Shown locked");
    EXPECT_FALSE(sheet->isPoppedUp()) << "the sheet is presented over the lock screen, not in a window of its own";
    EXPECT_TRUE(sheet->isShownInContainer());
    EXPECT_EQ(modal()->presentedViewController(), a->alertController());
    advance(PWViewController::kPresentationFadeDuration);
    runUntilIdle();
    HTRenderScreenToTestImage("lock-screen-modal-alert-phone", 1);

    PWTouchInjector finger;
    const FNRect button = sheet->convertRectToView(sheet->rectForButtonAtIndex(0), nullptr);
    finger.tapAtPoint({button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2});
    runTransitions();
    EXPECT_TRUE(journalHas("A didDeactivate 3"));
    EXPECT_FALSE(lockScreen()->currentAlertItem());
    EXPECT_FALSE(matchingDisabled());
    EXPECT_FALSE(view->modalAlertView());
    EXPECT_FALSE(modal()->presentedViewController());
}

// A second item hands the first back: one that reappears after unlock waits here (the queue
// hears reason 1), any other is dismissed by the queue (reason 5). Matching stays off throughout.
TEST_F(HTLockScreenModalAlertTest, SecondItemHandsTheFirstBack)
{
    const struct {
        const char* name;
        bool reappears;
        const char* journal;
        bool waitsHere;
    } cases[] = {
        {"reappears after unlock", true, "A didDeactivate 1", true},
        {"dismissed", false, "A didDeactivate 5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal_->clear();
        HTFlagAlertItem::Flags flags;
        flags.reappearsAfterUnlock = c.reappears;
        auto a = item("A", flags);
        auto b = item("B");
        HTAlertItem::activateAlertItem(a);
        runTransitions();
        HTAlertItem::activateAlertItem(b);
        runTransitions();
        EXPECT_EQ(lockScreen()->currentAlertItem(), b);
        EXPECT_TRUE(journalHas(c.journal));
        auto pending = lockScreen()->allPendingAlertItems();
        EXPECT_EQ(std::find(pending.begin(), pending.end(), a) != pending.end(), c.waitsHere);
        EXPECT_EQ(modal()->presentedAlertItems(), (std::vector<std::shared_ptr<HTAlertItem>>{b}));
        EXPECT_EQ(modal()->presentedViewController(), b->alertController());
        EXPECT_TRUE(matchingDisabled());
        b->dismiss();
        a->dismiss();
        runTransitions();
        EXPECT_FALSE(matchingDisabled());
    }
}

// Activating the current item again presents nothing twice; a pended super-modal item is dequeued
// once; removing a queued item dismisses nothing; a current item whose controller someone else
// dismissed is orphaned; the controller's end gives matching back.
TEST_F(HTLockScreenModalAlertControllerTest, QueuesAndPresentation)
{
    auto controller = std::make_shared<HTLockScreenModalAlertViewController>();
    controller->view()->setFrame(FNRect::make(0, 0, 320, 480));
    auto a = item("A");
    HTFlagAlertItem::Flags superModal;
    superModal.superModal = true;
    auto s = item("S", superModal);
    auto queued = item("Q");

    EXPECT_TRUE(controller->activateAlertItemPendedAnimated(a, false, false));
    EXPECT_TRUE(controller->activateAlertItemPendedAnimated(a, false, false));
    EXPECT_EQ(controller->presentedAlertItems().size(), 1u);
    EXPECT_EQ(controller->view()->subviews().size(), 1u);
    EXPECT_TRUE(matchingDisabled());

    EXPECT_FALSE(controller->activateAlertItemPendedAnimated(s, true, false));
    EXPECT_FALSE(controller->activateAlertItemPendedAnimated(queued, true, false));
    EXPECT_FALSE(controller->activateAlertItemPendedAnimated(queued, true, false));
    EXPECT_EQ(controller->allPendingAlertItems(), (std::vector<std::shared_ptr<HTAlertItem>>{queued, s}));
    EXPECT_TRUE(controller->hasSuperModalAlertItems());
    EXPECT_EQ(controller->dequeueAllPendingSuperModalAlertItems(), (std::vector<std::shared_ptr<HTAlertItem>>{s}));
    EXPECT_EQ(controller->allPendingAlertItems(), (std::vector<std::shared_ptr<HTAlertItem>>{queued}));
    EXPECT_FALSE(controller->hasSuperModalAlertItems());

    controller->deactivateAlertItemAnimated(queued, false);
    EXPECT_FALSE(controller->hasAlertItem(queued));
    EXPECT_EQ(controller->presentedViewController(), a->alertController());
    EXPECT_EQ(controller->currentAlertItem(), a);

    EXPECT_FALSE(controller->isCurrentAlertItemOrphaned());
    a->alertController()->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_TRUE(controller->isCurrentAlertItemOrphaned());

    controller.reset();
    EXPECT_FALSE(matchingDisabled());
}

// Another process opens an application over the locked phone (no passcode): the interface
// unlocks without the lock screen's own unlock, and the item over the lock screen is handed back
// as after any unlock, fingerprint matching on again; one that reappears after the unlock comes
// back in front of the application.
TEST_F(HTLockScreenModalAlertTest, AnApplicationOpenedOverTheLockHandsTheItemBack)
{
    for (const bool reappears : {false, true}) {
        SCOPED_TRACE(reappears ? "reappears after the unlock" : "goes with the lock");
        if (!HTLockScreenManager::sharedInstance()->isUILocked()) {
            HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
            runTransitions();
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
                1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        HTFlagAlertItem::Flags flags;
        flags.reappearsAfterUnlock = reappears;
        auto a = item(reappears ? "B" : "A", flags);
        HTAlertItem::activateAlertItem(a);
        runTransitions();
        ASSERT_EQ(lockScreen()->currentAlertItem(), a);
        ASSERT_TRUE(matchingDisabled());

        auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
        ASSERT_TRUE(notes);
        HTWorkspaceActivateApplicationWithActions(notes, {}, [](int) {});
        runTransitions();
        advance(1);
        runTransitions();
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_FALSE(matchingDisabled());
        EXPECT_EQ(lockScreen()->currentAlertItem(), nullptr);
        EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem() == a, reappears);
        if (reappears) {
            HTAlertItemsController::sharedInstance()->deactivateAlertItem(a);
            runTransitions();
        }
    }
}
