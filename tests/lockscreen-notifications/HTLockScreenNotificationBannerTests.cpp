/*
 * Puts stub plug-ins on a locked notification list and checks which arriving rows are queued as
 * banners. The stubs differ only in the behaviour number they report, so that number alone has to
 * switch banner mode. The plug-in goes in before anything is published, and taking it away at the
 * end has to clear what the arrivals left in the queue.
 */
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen-notifications/HTLockScreenNotificationBannerItem.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"

namespace {

class BannerPlugin : public HTAwayViewPluginController {
public:
    explicit BannerPlugin(int behavior) : behavior_(behavior) {}
    int notificationBehavior() const override { return behavior_; }

private:
    const int behavior_;
};

class HTLockScreenNotificationBannerTest : public HTLockScreenListTestCase {};

} // namespace

// While a plug-in asks for banners, new bulletin rows are queued as banners (never a full-screen
// one) and schedule no re-alerts; leaving banner mode empties the queue.
TEST_F(HTLockScreenNotificationBannerTest, PluginBehaviourThreeTurnsRowsIntoBanners)
{
    lock();
    const auto factory = HTLockScreenNotificationBannerItemFactory::sharedInstance();
    // Behaviour 2 is the counter-case: having an active plug-in is not enough to turn banners on.
    list()->setActivePlugin(std::make_shared<BannerPlugin>(2));
    EXPECT_FALSE(list()->isUsingBanners());
    const auto plugin = std::make_shared<BannerPlugin>(3);
    list()->setActivePlugin(plugin);
    ASSERT_TRUE(list()->isUsingBanners());

    // The shell's own banner target may take the first banner at once; queue it behind a held one.
    auto ordinary = bulletin("1");
    // Asking for two re-alerts gives the empty timer check below something to disprove.
    ordinary->setRealertCount(2);
    publish(ordinary);
    auto fullscreen = bulletin("2", "bob@example.com");
    fullscreen->setWantsFullscreenPresentation(true);
    publish(fullscreen);
    EXPECT_TRUE(list()->realertTimers().empty()) << "no re-alerts while banners are used";
    ASSERT_EQ(list()->count(), 2u);
    for (const auto& item : list()->listItems()) {
        const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item);
        EXPECT_EQ(factory->supportsAwayListItem(item), !group->wantsFullscreenPresentation());
    }
    // This loop also passes on an empty queue, so the check after the third bulletin requires an
    // entry.
    for (const auto& queued : list()->listItemsBannerQueue())
        EXPECT_FALSE(std::dynamic_pointer_cast<HTAwayBulletinListItem>(queued)->wantsFullscreenPresentation());

    auto third = bulletin("3", "carol@example.com");
    publish(third);
    ASSERT_FALSE(list()->listItemsBannerQueue().empty());
    // Peeking must not consume the entry. The two results are compared by the row they wrap, so
    // the check holds even if each call makes a new banner item.
    const auto peeked = list()->peekNextBannerItemForTarget(nullptr);
    const auto again = std::dynamic_pointer_cast<HTLockScreenNotificationBannerItem>(list()->peekNextBannerItemForTarget(nullptr));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<HTLockScreenNotificationBannerItem>(peeked)->listItem(), again->listItem());
    EXPECT_EQ(again->title(), "Ada");
    EXPECT_TRUE(again->canShowWhileLocked());

    list()->setActivePlugin(nullptr);
    EXPECT_FALSE(list()->isUsingBanners());
    EXPECT_TRUE(list()->listItemsBannerQueue().empty());
}
