/*
 * Feeds bulletins, cards, alerts and snoozed alarms to the lock-screen list and checks which rows
 * result, in what order, and when they go. Most tests lock first and use the list shared through
 * the fixture; the refusal test makes its own controller while the UI is unlocked. Work that
 * finishes later is let through with runUntilIdle, or by advancing the clock, before rows are
 * read. Index 0 is the top row.
 */
#include "bulletins/HTBulletinListUtilities.h"
#include "hearthservices/HTSCardItem.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen-notifications/HTAwayCardListItem.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "lockscreen-notifications/HTSnoozedAlarmListItem.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "device/HTClockNotificationManager.h"
#include "foundation/FNNotificationCenter.h"
#include "toolkit/PWViewController.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"

namespace {

class HTLockScreenNotificationListControllerTest : public HTLockScreenListTestCase {};

// Turns rows into words so that one comparison covers both order and grouping. A critical row
// gives no bulletin count, and an item of none of the four types adds nothing, so the result can
// be shorter than the list.
std::vector<std::string> kindsOf(const std::vector<std::shared_ptr<HTAwayListItem>>& items)
{
    std::vector<std::string> kinds;
    for (const auto& item : items) {
        if (const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item))
            kinds.push_back(group->isCritical() ? "critical" : "bulletin " + std::to_string(group->bulletins().size()));
        else if (std::dynamic_pointer_cast<HTSnoozedAlarmListItem>(item))
            kinds.push_back("alarm");
        else if (std::dynamic_pointer_cast<HTAwayCardListItem>(item))
            kinds.push_back("card");
        else if (std::dynamic_pointer_cast<HTAwaySystemAlertItem>(item))
            kinds.push_back("alert");
    }
    return kinds;
}

} // namespace

// Bulletins of one section and one sender group into one row, another sender gets its own, and
// the list reads critical first, then snoozed alarms, cards, alerts and bulletins, latest first.
TEST_F(HTLockScreenNotificationListControllerTest, GroupsAndSorts)
{
    lock();
    publish(bulletin("1"));
    publish(bulletin("2"));
    ASSERT_EQ(list()->count(), 1u);
    // Bulletins 1 and 2 share the default sender and so one row; this later one from another
    // sender goes above them as "bulletin 1".
    publish(bulletin("3", "bob@example.com"));
    EXPECT_EQ(kindsOf(list()->listItems()), (std::vector<std::string>{"bulletin 1", "bulletin 2"}));
    EXPECT_EQ(std::dynamic_pointer_cast<HTAwayBulletinListItem>(list()->listItems()[1])->activeBulletin()->bulletinID(), "2")
        << "the group shows its latest bulletin";

    auto critical = bulletin("4", "carol@example.com");
    critical->setCritical(true);
    publish(critical);
    // The alert, card and alarm are added in the reverse of their expected order, so arrival order
    // alone could not produce the list below.
    list()->activateAlertItemAnimated(std::make_shared<HTAlertItem>(), false);
    auto card = std::make_shared<HTSCardItem>("boarding");
    card->setTitle("Boarding pass");
    list()->activateCardItemAnimated(card, false);
    // Due in 540 seconds, nine minutes, so the alarm is still pending when the rows are read.
    auto snoozed = std::make_shared<UESLocalNotification>("alarm", FNDate::now().dateByAddingTimeInterval(540));
    HTClockNotificationManager::sharedInstance()->snoozeScheduledLocalNotificationWithCompletion(snoozed, nullptr);
    runUntilIdle();
    EXPECT_EQ(kindsOf(list()->listItems()),
              (std::vector<std::string>{"critical", "alarm", "card", "alert", "bulletin 1", "bulletin 2"}));

    // The copy is a different object, so the card has to be recognised by its content. The alert
    // is taken back from row 3, its place in the order just checked, and is the very same object.
    list()->activateCardItemAnimated(card->copy(), false);
    list()->activateAlertItemAnimated(std::dynamic_pointer_cast<HTAwaySystemAlertItem>(list()->listItems()[3])->currentAlert(), false);
    EXPECT_EQ(list()->count(), 6u) << "an equal card and the same alert keep their rows";
}

// A bulletin that may not be on the lock screen is answered no and dropped.
TEST_F(HTLockScreenNotificationListControllerTest, RefusesWhatMayNotShow)
{
    boot();
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    const auto controller = HTLockScreenNotificationListController::make();
    std::vector<bool> replies;
    // Keeps a reference to replies, which therefore has to outlive every delivery that may still
    // answer.
    const auto reply = [&replies](bool played) { replies.push_back(played); };
    controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*controller->observer(), bulletin("1"), 8, true, reply);
    auto allowed = bulletin("2");
    allowed->setAllowsAddingToLockScreenWhenUnlocked(true);
    controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*controller->observer(), allowed, 8, true, reply);
    runUntilIdle();
    // The reply tells whether lights and sirens were played, not whether the bulletin was listed:
    // the allowed one is also answered false, yet it gets the row checked next.
    EXPECT_EQ(replies, (std::vector<bool>{false, false}));
    ASSERT_EQ(controller->count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAwayBulletinListItem>(controller->listItems()[0])->containsBulletinWithID("2"));
}

// An item whose custom content never comes is listed without it once the wait is over, and the
// bulletins behind it follow in order; content that comes in time is shown.
TEST_F(HTLockScreenNotificationListControllerTest, PreparationIsBounded)
{
    lock();
    const auto content = std::make_shared<PWViewController>();
    // Calls the completion for "quick" alone. For any other bulletin of this section it returns
    // without calling it, which is how content that never comes is imitated.
    HTBulletinListUtilities::setSecondaryContentProviderForSectionID(
        [content](const std::shared_ptr<POBulletin>& bulletin, HTBulletinListUtilities::Completion completion) {
            if (bulletin->bulletinID() == "quick")
                completion(content);
        },
        "com.varnel.weather");
    auto hanging = bulletin("hanging", "ada@example.com", "com.varnel.weather");
    hanging->setHasCustomSecondaryContent(true);
    publish(hanging);
    // Comes from the default section and has no custom content, so only its place behind the
    // hanging bulletin can hold it back.
    publish(bulletin("after", "bob@example.com"));
    EXPECT_EQ(list()->count(), 0u) << "the next bulletin waits behind the preparation";
    // Stops 0.1 seconds short of the limit, where nothing may be listed yet; the next 0.2 seconds
    // end 0.1 past it.
    advance(HTLockScreenNotificationListController::kPreparationTimeout - 0.1);
    runUntilIdle();
    EXPECT_EQ(list()->count(), 0u);
    advance(0.2);
    runUntilIdle();
    ASSERT_EQ(list()->count(), 2u);
    for (const auto& item : list()->listItems())
        EXPECT_EQ(std::dynamic_pointer_cast<HTAwayBulletinListItem>(item)->secondaryContentViewController(), nullptr);

    // Its content is delivered inside the provider call, so the row is expected right after
    // publishing, without advancing the clock. As the latest arrival it is row 0.
    auto quick = bulletin("quick", "carol@example.com", "com.varnel.weather");
    quick->setHasCustomSecondaryContent(true);
    publish(quick);
    ASSERT_EQ(list()->count(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<HTAwayBulletinListItem>(list()->listItems()[0])->secondaryContentViewController(), content);
}

// Withdrawing the only bulletin removes its row at once; a modification changes the row in place;
// unlocking takes bulletins that allow it and keeps snoozed alarms.
TEST_F(HTLockScreenNotificationListControllerTest, RemovalModificationAndUnlock)
{
    lock();
    publish(bulletin("1"));
    ASSERT_TRUE(list()->hasAnyContent());
    // A separate object with the same ID: the ID ties the change to the existing row, and the
    // count must stay at one.
    auto changed = bulletin("1");
    changed->setMessage("Changed");
    ASSERT_TRUE(POServer::sharedInstance()->modifyBulletin(changed));
    runUntilIdle();
    ASSERT_EQ(list()->count(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<HTAwayBulletinListItem>(list()->listItems()[0])->message(), "Changed");
    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID("1"));
    runUntilIdle();
    EXPECT_FALSE(list()->hasAnyContent());
    EXPECT_EQ(list()->count(), 0u);

    publish(bulletin("2"));
    // Another sender gives this bulletin its own row, so removing bulletin 2 and keeping this one
    // can be told apart by row.
    auto kept = bulletin("3", "bob@example.com");
    kept->setAllowsAutomaticRemovalFromLockScreen(false);
    publish(kept);
    EXPECT_TRUE(list()->removeItemsForUnlock());
    ASSERT_EQ(list()->count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAwayBulletinListItem>(list()->listItems()[0])->containsBulletinWithID("3"));
    // Tests just the 0x8 bit, so the bulletin may still be in other feeds.
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("2") & 0x8, 0u) << "the server takes it off the lock screen";
}
