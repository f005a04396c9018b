/*
 * Builds away-list items from hand-made bulletins, a card, a snoozed alarm and a system alert, and
 * checks what they answer about text, dates, senders, removal, sorting and icons. Bulletins come
 * from two builder functions, and the fixture's group() turns a list of them into one item, so a
 * test sets just the properties it is about. A recording alert notes the button index it is told
 * about. The items are questioned directly, without publishing to the bulletin server or going
 * through a lock-screen list.
 */
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "hearthui/POLocalized.h"
#include "hearthservices/HTSCardItem.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTAwayCardListItem.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "lockscreen-notifications/HTSnoozedAlarmListItem.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionIcon.h"
#include "support/HTShellTestCase.h"
#include "telephony/SPPhoneNumbers.h"
#include "hearthui/HTAlertItem.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

namespace {

// Title, message and subtitle are fixed, so tests can compare an item's texts with these literals.
// The one number goes to both dates: awayBulletin("b", "", 9) interrupts at 9 and is dated 9, in
// seconds since the reference date.
std::shared_ptr<POBulletin> awayBulletin(const std::string& identifier, const std::string& topic = {}, double interrupt = 0)
{
    auto made = std::make_shared<POBulletin>();
    made->setBulletinID(identifier);
    made->setSectionID("com.varnel.MobileSMS");
    made->setTitle("Ada");
    made->setMessage("See you at six");
    made->setSubtitle("Dinner");
    made->setTopic(topic);
    made->setLastInterruptDate(interrupt);
    made->setDate(interrupt);
    return made;
}

// An empty contact leaves the context unset instead of storing an empty string, which the "record,
// no contact text" case needs. Two bulletins left at the default record -1 do not match by record:
// "Ada Lovelace" and "ada lovelace" both have -1 and still count as different people.
std::shared_ptr<POBulletin> awayBulletinFrom(const std::string& identifier, const std::string& contact, int record = -1)
{
    auto made = awayBulletin(identifier);
    made->setCoalescesWhenLocked(true);
    made->setAddressBookRecordID(record);
    if (!contact.empty())
        made->setContext(FNValue::Dictionary{{kPOBulletinContextContactInfoKey, FNValue(contact)}});
    return made;
}

class HTAwayListItemTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    // The first bulletin goes in through the constructor and the rest through addBulletin(), in
    // the order given, so a test can put the expected winner anywhere in the list. The list must
    // hold at least one bulletin, because front() of an empty vector is undefined.
    std::shared_ptr<HTAwayBulletinListItem> group(const std::vector<std::shared_ptr<POBulletin>>& bulletins)
    {
        auto item = std::make_shared<HTAwayBulletinListItem>(bulletins.front(), observer_);
        for (std::size_t i = 1; i < bulletins.size(); ++i)
            item->addBulletin(bulletins[i]);
        return item;
    }
    // One observer serves all the items a test builds through group().
    std::shared_ptr<POObserver> observer_ = std::make_shared<POObserver>();
};

// The sheet's contents exist only once configureRequirePasscodeForActions() has run, so an item
// that shows "Low Battery" has had its alert configured. The constructor flag decides whether the
// alert offers a lock-screen button at all, which lets one class cover both halves of the button
// test.
class RecordingAlertItem : public HTAlertItem {
public:
    explicit RecordingAlertItem(bool showsButton) : showsButton_(showsButton) {}
    bool displayActionButtonOnLockScreen() const override { return showsButton_; }
    void configureRequirePasscodeForActions(bool, bool) override
    {
        alertSheet()->setTitle("Low Battery");
        alertSheet()->setMessage("10% left");
        alertSheet()->addButtonWithTitle("Close");
        alertSheet()->addButtonWithTitle("Saver");
        // Buttons count from 0 in the order they were added, so "Close" is 0 and the default, 1,
        // is "Saver". The button test expects that label and that index.
        alertSheet()->setDefaultButtonIndex(1);
    }
    // Keeps each index in order, so a test sees how often a button was pressed as well as which
    // one.
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index) override { clicked.push_back(index); }
    std::vector<long> clicked;

private:
    const bool showsButton_;
};

} // namespace

// The message of a group counts topics in the count, middle and end formats; a single bulletin
// shows its message, its topic under privacy, the loading text while loading, nothing at 0 lines.
TEST_F(HTAwayListItemTest, MessageTexts)
{
    // Expected texts are built from the same localized formats the item uses, so these comparisons
    // follow the loaded strings. The literal "A (2) and B" further down pins the actual wording
    // once.
    const auto count = [](const std::string& topic, const std::string& n) { return FNFormat(POLocalized("AWAY_ITEM_TYPE_COUNT_FORMAT"), topic, n); };
    const auto middle = [](const std::string& a, const std::string& b) { return FNFormat(POLocalized("AWAY_ITEM_TYPE_MIDDLE_FORMAT"), a, b); };
    const auto end = [](const std::string& a, const std::string& b) { return FNFormat(POLocalized("AWAY_ITEM_TYPE_END_FORMAT"), a, b); };
    // Topics A, A, B: A occurs twice and becomes "A (2)", then the end format adds B, which occurs
    // once and gets no count.
    EXPECT_EQ(group({awayBulletin("1", "A", 3), awayBulletin("2", "A", 2), awayBulletin("3", "B", 1)})->message(), end(count("A", "2"), "B"));
    // Three different topics: the middle format joins A and B, the end format adds C, and no count
    // appears.
    EXPECT_EQ(group({awayBulletin("1", "A", 3), awayBulletin("2", "B", 2), awayBulletin("3", "C", 1)})->message(), end(middle("A", "B"), "C"));
    // With no topic on either bulletin the group has no message at all, which is nullopt and not
    // an empty string.
    EXPECT_EQ(group({awayBulletin("1", "", 3), awayBulletin("2", "", 2)})->message(), std::nullopt);
    EXPECT_EQ(end(count("A", "2"), "B"), "A (2) and B");

    const auto single = group({awayBulletin("1", "Message")});
    EXPECT_EQ(single->message(), "See you at six");
    EXPECT_EQ(single->subtitle(), "Dinner");
    // Privacy swaps the message for the topic, here the word "Message", and withholds the subtitle
    // altogether.
    auto hidden = awayBulletin("2", "Message");
    hidden->setSuppressesMessageForPrivacy(true);
    const auto privateItem = group({hidden});
    EXPECT_EQ(privateItem->message(), "Message");
    EXPECT_EQ(privateItem->subtitle(), std::nullopt);
    auto loading = awayBulletin("3");
    loading->setLoading(true);
    EXPECT_EQ(group({loading})->message(), "Loading\u2026");
    auto noLines = awayBulletin("4");
    noLines->setMessageNumberOfLines(0);
    EXPECT_EQ(group({noLines})->message(), std::nullopt);
}

// The active bulletin is the highest priority, then the latest; sort and display dates are the latest.
TEST_F(HTAwayListItemTest, ActiveBulletinAndDates)
{
    // The oldest of the three, at 1, but with priority 5 where the others have none set. It must
    // win as active bulletin while both item dates still come from "b" at 9, so priority has no
    // say in the dates.
    auto important = awayBulletin("old", "", 1);
    important->setSubtypePriority(5);
    const auto item = group({awayBulletin("a", "", 4), important, awayBulletin("b", "", 9)});
    EXPECT_EQ(item->activeBulletin()->bulletinID(), "old");
    EXPECT_EQ(item->sortDate()->timeIntervalSinceReferenceDate, 9);
    EXPECT_EQ(item->date()->timeIntervalSinceReferenceDate, 9);
    // With the priority gone the dates decide, and 9 beats 4.
    item->removeBulletin(important);
    EXPECT_EQ(item->activeBulletin()->bulletinID(), "b");
    item->removeAllBulletins();
    EXPECT_EQ(item->activeBulletin()->bulletinID(), "b") << "an emptied item keeps what it showed";
}

// Who counts as the same sender, by record, address, name or phone number.
TEST_F(HTAwayListItemTest, SenderRules)
{
    struct Case {
        const char* what;
        std::shared_ptr<POBulletin> first, second;
        bool same;
    };
    // A record on both sides outranks the contact text: 7 and 7 match despite different texts, 7
    // and 8 do not despite the same address. A bulletin without contact text matches nobody, even
    // with an equal record. Without records the text decides, exactly for names and by number for
    // phones: "+1 (408) 555-0101" equals "4085550101", but "+44 408 555 0101" does not, although
    // its last ten digits are the same.
    const Case cases[] = {
        {"same record", awayBulletinFrom("1", "ada@example.com", 7), awayBulletinFrom("2", "other", 7), true},
        {"other record", awayBulletinFrom("1", "ada@example.com", 7), awayBulletinFrom("2", "ada@example.com", 8), false},
        {"record, no contact text", awayBulletinFrom("1", "ada@example.com", 7), awayBulletinFrom("2", "", 7), false},
        {"same address", awayBulletinFrom("1", "ada@example.com"), awayBulletinFrom("2", "ada@example.com"), true},
        {"name differs in case", awayBulletinFrom("1", "Ada Lovelace"), awayBulletinFrom("2", "ada lovelace"), false},
        {"international and local number", awayBulletinFrom("1", "+1 (408) 555-0101"), awayBulletinFrom("2", "4085550101"), true},
        {"other number", awayBulletinFrom("1", "+1 (408) 555-0101"), awayBulletinFrom("2", "4085550102"), false},
        {"other country's prefix", awayBulletinFrom("1", "+44 408 555 0101"), awayBulletinFrom("2", "4085550101"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto item = group({c.first});
        EXPECT_EQ(item->hasSamePersonAsBulletin(*c.second), c.same);
        // Every row shares one section and has coalescing on, so here the sender alone settles
        // whether a bulletin may join. The cases after the loop vary those other two conditions.
        EXPECT_EQ(item->canCoalesceWithBulletin(*c.second), c.same);
    }
    // The same sender in another section stays apart.
    auto otherSection = awayBulletinFrom("3", "ada@example.com");
    otherSection->setSectionID("com.varnel.mailer");
    EXPECT_FALSE(group({awayBulletinFrom("1", "ada@example.com")})->canCoalesceWithBulletin(*otherSection));
    auto loner = awayBulletinFrom("4", "ada@example.com");
    loner->setCoalescesWhenLocked(false);
    EXPECT_FALSE(group({awayBulletinFrom("1", "ada@example.com")})->canCoalesceWithBulletin(*loner));
    // Coalescing is still off on this bulletin, so it is the privacy flag alone that turns the
    // answer from false to true.
    loner->setSuppressesMessageForPrivacy(true);
    EXPECT_TRUE(group({awayBulletinFrom("1", "ada@example.com")})->canCoalesceWithBulletin(*loner)) << "a private bulletin groups";
}

// What each kind of item answers for removal, alerting and sorting.
TEST_F(HTAwayListItemTest, KindsAnswers)
{
    auto alarm = std::make_shared<HTSnoozedAlarmListItem>();
    auto card = std::make_shared<HTAwayCardListItem>();
    card->setCardItem(std::make_shared<HTSCardItem>("pass"));
    auto alert = HTAwaySystemAlertItem::withSystemAlert(std::make_shared<RecordingAlertItem>(false));
    // Only the automatic-removal flag separates this bulletin's item from the plain one, so the
    // differing unlock answers come from that flag.
    auto pinned = awayBulletin("1");
    pinned->setAllowsAutomaticRemovalFromLockScreen(false);
    const auto kept = group({pinned});
    const auto plain = group({awayBulletin("2")});
    EXPECT_FALSE(alarm->canBeRemovedByUnlock());
    EXPECT_FALSE(alarm->canBeRemovedByNotificationCenterPresentation());
    EXPECT_TRUE(card->inertWhenLocked());
    EXPECT_FALSE(kept->canBeRemovedByUnlock());
    EXPECT_TRUE(plain->canBeRemovedByUnlock());
    EXPECT_TRUE(plain->canBeRemovedByNotificationCenterPresentation());
    // Together these three comparisons fix the order from latest to earliest: alarm, card, alert,
    // bulletin. Each is strict, so equal sort dates would fail too.
    EXPECT_GT(*alarm->sortDate(), *card->sortDate());
    EXPECT_GT(*card->sortDate(), *alert->sortDate());
    EXPECT_GT(*alert->sortDate(), *plain->sortDate());
    // Compares pointers: whoever changes the copy changes the original.
    EXPECT_EQ(card->copy(), card) << "an item is its own copy";
}

// A system alert's shown default button is pressed on its sheet's delegate; without one nothing.
TEST_F(HTAwayListItemTest, SystemAlertButton)
{
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows);
        const auto alert = std::make_shared<RecordingAlertItem>(shows);
        const auto item = HTAwaySystemAlertItem::withSystemAlert(alert);
        EXPECT_EQ(item->title(), "Low Battery");
        EXPECT_EQ(item->message(), "10% left");
        EXPECT_EQ(item->buttonLabel(), shows ? std::optional<std::string>("Saver") : std::nullopt);
        // Pressed even when no label is shown. The alert must then hear nothing, so the list of
        // clicks stays empty instead of holding the default index 1.
        item->buttonPressed();
        EXPECT_EQ(alert->clicked, shows ? std::vector<long>{1} : std::vector<long>{});
    }
}

// A row shows its section's own icon when the bulletin carries one (made an icon of the list's
// format unless precomposed), its application's icon otherwise; a section icon whose picture does
// not decode falls back to the application's.
TEST_F(HTAwayListItemTest, SectionIconBeforeTheApplicationsIcon)
{
    // Uses a section whose application yields an icon. The ASSERT on the plain item checks this
    // first, because that icon is the reference for the rest of the test.
    const auto installed = [](const std::string& identifier) {
        auto bulletin = awayBulletin(identifier);
        bulletin->setSectionID("com.varnel.Messages");
        return bulletin;
    };
    const auto plain = group({installed("plain")});
    ASSERT_TRUE(plain->iconImage()) << "the application's icon";
    // A flat green square is easy to recognise after scaling. It is encoded as PNG because a
    // section icon variant takes image bytes, not an image.
    GXContext picture(FNSize{60, 60}, 1, true);
    picture.fill({0, 0.8, 0.2, 1});
    const FNData png = picture.takeImage()->pngData();
    auto own = installed("own");
    auto icon = std::make_shared<POSectionIcon>();
    icon->addVariant(POSectionIconVariant::variantWithFormatImageData(5, std::string(png.begin(), png.end())));
    own->setSectionIcon(icon);
    const auto item = group({own});
    ASSERT_TRUE(item->iconImage());
    // The pointers must differ while the sizes agree: another picture, brought to the same list
    // format. Neither check shows which picture it is, so the icon is rendered and a pixel read as
    // well.
    EXPECT_NE(item->iconImage(), plain->iconImage());
    EXPECT_EQ(item->iconImage()->size(), plain->iconImage()->size()) << "the list's icon format";
    auto view = std::make_shared<PWImageView>(item->iconImage());
    view->setFrame({{0, 0}, item->iconImage()->size()});
    const auto shown = PWViewRenderImage(view, 1);
    ASSERT_TRUE(shown);
    // The centre pixel keeps clear of whatever the icon format does to the edges, and the
    // tolerance accepts a green from 0.75 to 0.85.
    const GXColor middle = shown->pixelAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2);
    EXPECT_NEAR(middle.green, 0.8, 0.05) << "the section's own picture";

    // Built like the item above, with the same variant format, so only the undecodable bytes
    // differ. The row must still have an icon, of the same size as the plain one.
    auto broken = installed("broken");
    auto badIcon = std::make_shared<POSectionIcon>();
    badIcon->addVariant(POSectionIconVariant::variantWithFormatImageData(5, "not a picture"));
    broken->setSectionIcon(badIcon);
    const auto fallback = group({broken});
    ASSERT_TRUE(fallback->iconImage());
    EXPECT_EQ(fallback->iconImage()->size(), plain->iconImage()->size());
}
