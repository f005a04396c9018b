#include "lockscreen-notifications/HTLockScreenListTestCase.h"

#include "alerts/HTAlertTestItem.h"
#include "core/HTPluginManager.h"
#include "foundation/FNNotificationCenter.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "bulletins/HTBannerController.h"
#include "device/HTSoundController.h"
#include "foundation/FNQueue.h"
#include "postwall/POSettingsGateway.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The locked demo phone's lock screen with plug-in bundles the test installs, enabled and
// disabled through the lock screen as the shell's other parts ask for them.
class HTLockScreenPluginsShellTest : public HTLockScreenListTestCase {
protected:
    void addPlugin(const std::string& name, bool allowsUnlocking, int behavior = 1)
    {
        plugins_.installLockScreenPlugin(name, {{"allowsUnlocking", allowsUnlocking}, {"notificationBehavior", behavior}, {"pluginPriority", 1}});
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    static void enable(const std::string& name)
    {
        lockScreen()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, FNValue(), nullptr);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static void disable(const std::string& name)
    {
        lockScreen()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, FNValue(), nullptr);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static bool slideToUnlockShows() { return lockScreen()->lockScreenView()->slideToUnlockView()->alpha() > 0; }
    static bool scrolls() { return lockScreen()->lockScreenView()->scrollView()->isScrollEnabled(); }

    HTTestPlugins plugins_;
};

} // namespace

// A plug-in that disallows unlocking hides the slide to unlock and stops the pages; its going,
// or a plug-in that allows unlocking, brings both back; the list learns the active plug-in.
TEST_F(HTLockScreenPluginsShellTest, APluginDisallowingUnlockHidesTheSlideAndScrolling)
{
    addPlugin("Kiosk", false);
    addPlugin("Open", true);
    lock();
    ASSERT_TRUE(slideToUnlockShows());
    ASSERT_TRUE(scrolls());

    enable("Kiosk");
    ASSERT_TRUE(lockScreen()->activeLockScreenPluginController());
    EXPECT_FALSE(slideToUnlockShows());
    EXPECT_FALSE(scrolls());
    EXPECT_EQ(list()->activePlugin(), lockScreen()->activeLockScreenPluginController());
    disable("Kiosk");
    EXPECT_FALSE(lockScreen()->activeLockScreenPluginController());
    EXPECT_TRUE(slideToUnlockShows());
    EXPECT_TRUE(scrolls());

    enable("Open");
    EXPECT_TRUE(lockScreen()->activeLockScreenPluginController());
    EXPECT_TRUE(slideToUnlockShows());
    EXPECT_TRUE(scrolls());
}

// While a plug-in that hides the notifications (behaviour 0) is active, a new alert item waits
// in the modal alert controller, unseen.
TEST_F(HTLockScreenPluginsShellTest, APluginHidingNotificationsPendsAlertItems)
{
    addPlugin("Quiet", true, 0);
    lock();
    enable("Quiet");
    auto journal = std::make_shared<std::vector<std::string>>();
    auto item = std::make_shared<HTFlagAlertItem>("Q", journal, HTFlagAlertItem::Flags{});
    HTAlertItem::activateAlertItem(item);
    runTransitions();
    const auto pending = lockScreen()->modalAlertController()->allPendingAlertItems();
    EXPECT_TRUE(std::find(pending.begin(), pending.end(), item) != pending.end());
    EXPECT_FALSE(list()->hasAlertItem(item));
}

// A plug-in that asks for banners (behaviour 3) hides the list's rows while it is active, and
// each switch between rows and banners is told once.
TEST_F(HTLockScreenPluginsShellTest, APluginUsingBannersHidesTheRows)
{
    addPlugin("Banners", true, 3);
    lock();
    int told = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDisplayBannerSuppressionChangedNotification, nullptr, nullptr, [&told](const auto&) { ++told; });
    auto view = lockScreen()->lockScreenView();
    ASSERT_FALSE(view->notificationsViewHidden());

    enable("Banners");
    EXPECT_TRUE(list()->isUsingBanners());
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_EQ(told, 1);
    disable("Banners");
    EXPECT_FALSE(list()->isUsingBanners());
    EXPECT_FALSE(view->notificationsViewHidden());
    EXPECT_EQ(told, 2);
}

// A list that shows its first row puts an underlay under the lock content and tells the plug-in
// controller; emptied, it takes the underlay away again.
TEST_F(HTLockScreenPluginsShellTest, TheListsFirstRowBringsItsUnderlay)
{
    lock();
    int appeared = 0, disappeared = 0;
    auto center = FNNotificationCenter::defaultCenter();
    auto shown = center->addObserverForName(HTLockScreenNotificationListDidAppearNotification, nullptr, nullptr,
                                            [&appeared](const auto&) { ++appeared; });
    auto gone = center->addObserverForName(HTLockScreenNotificationListDidDisappearNotification, nullptr, nullptr,
                                           [&disappeared](const auto&) { ++disappeared; });
    auto view = lockScreen()->lockScreenView();
    auto first = bulletin("first");
    publish(first);
    EXPECT_EQ(appeared, 1);
    EXPECT_TRUE(lockScreen()->pluginController()->lockScreenHasNotifications());
    EXPECT_TRUE(view->_hasLockContentUnderlayRequesterOtherThanRequester("Other"));
    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID(first->bulletinID()));
    runUntilIdle();
    EXPECT_EQ(disappeared, 1);
    EXPECT_FALSE(lockScreen()->pluginController()->lockScreenHasNotifications());
    EXPECT_FALSE(view->_hasLockContentUnderlayRequesterOtherThanRequester("Other"));
}

// While a plug-in shows new bulletins as banners over the locked phone, a banner sounds only
// where the lock screen's own rows would: silent in quiet mode, sounding otherwise.
TEST_F(HTLockScreenPluginsShellTest, ALockedBannerSoundsOnlyWhereTheListWould)
{
    addPlugin("Banners", true, 3);
    lock();
    enable("Banners");
    ASSERT_TRUE(list()->isUsingBanners());
    // Banners come again a second after the switch.
    advance(HTBannerController::kEnableDelay + 0.5);
    const auto banners = HTBannerController::sharedInstance();
    const auto sounds = HTSoundController::sharedInstance();
    const auto quietMode = [](bool on) {
        auto gateway = std::make_shared<POSettingsGateway>(FNQueue::main());
        gateway->setBehaviorOverrideStatusSource(on ? POBehaviorOverrideStatusOn : POBehaviorOverrideStatusOff, 0);
        gateway->invalidate();
        FNRunLoopTesting::runUntilIdleForTesting();
    };

    quietMode(true);
    ASSERT_TRUE(list()->quietModeEnabled());
    publish(sounding("1"));
    advance(0.5);
    ASSERT_TRUE(banners->isShowingBanner());
    EXPECT_FALSE(sounds->isPlayingAnySound()) << "quiet mode keeps the banner silent";
    advance(HTBannerController::kDismissInterval + HTBannerController::kReplaceInterval);
    runTransitions();
    ASSERT_FALSE(banners->isShowingBanner());

    quietMode(false);
    publish(sounding("2", "bob@example.com"));
    advance(0.5);
    ASSERT_TRUE(banners->isShowingBanner());
    EXPECT_TRUE(sounds->isPlayingAnySound()) << "out of quiet mode the banner sounds";
}
