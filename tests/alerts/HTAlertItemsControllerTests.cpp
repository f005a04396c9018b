#include "alerts/HTAlertTestItem.h"
#include "support/HTTestLockScreen.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTLaunchAlertItem.h"
#include "alerts/HTMiniAlertController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "device/HTLowPowerAlertItem.h"
#include "lockscreen/HTPasscodeAlertItem.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "toolkit/PWAlertView.h"
#include "core/HTVolumePressBandits.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "graphicsevents/GRServices.h"
#include "hearthservices/HTSAlertNotifications.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "support/SPDistributedNotificationCenter.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "ports/MPPort.h"
#include "settings/HTAlertItemsSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWModalView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::shared_ptr<HTAlertItem>>;
using Journal = std::vector<std::string>;

int installStyle(const std::shared_ptr<HTAlertItem>& item)
{
    auto install = std::dynamic_pointer_cast<HTSoftwareUpdateInstallAlertItem>(item);
    return install && !install->tryTonightOperation() && !install->installOptions() ? int(install->style()) : -1;
}

int passcodeMode(const std::shared_ptr<HTAlertItem>& item)
{
    auto passcode = std::dynamic_pointer_cast<HTPasscodeAlertItem>(item);
    return passcode ? passcode->mode() : -1;
}

class HTAlertItemsControllerTest : public HTUnlockedShellTestCase {
public:
    using HTUnlockedShellTestCase::launch;
    std::shared_ptr<HTFlagAlertItem> item(const std::string& name)
    {
        return std::make_shared<HTFlagAlertItem>(name, journal, HTFlagAlertItem::Flags());
    }
    std::shared_ptr<HTFlagAlertItem> item(const std::string& name, HTFlagAlertItem::Flags flags)
    {
        return std::make_shared<HTFlagAlertItem>(name, journal, std::move(flags));
    }
    static std::shared_ptr<HTAlertItemsController> queue() { return HTAlertItemsController::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    void lock()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runUntilIdle();
    }
    void unlock()
    {
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    // The journal's lines since the last call.
    Journal take() { return std::exchange(*journal, {}); }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

enum class Outcome { Shown, Pended, Refused };

HTFlagAlertItem::Flags flagsWith(const std::function<void(HTFlagAlertItem::Flags&)>& set)
{
    HTFlagAlertItem::Flags flags;
    set(flags);
    return flags;
}
const HTFlagAlertItem::Flags kPlain;
const HTFlagAlertItem::Flags kSuperModal = flagsWith([](auto& flags) { flags.superModal = true; });
const HTFlagAlertItem::Flags kPreventing = flagsWith([](auto& flags) { flags.preventInterruption = true; });
const HTFlagAlertItem::Flags kOnce = flagsWith([](auto& flags) { flags.ignoreIfAlreadyDisplaying = true; });
const HTFlagAlertItem::Flags kOverShell =
    flagsWith([](auto& flags) { flags.allowedBundleIDs = std::set<std::string>{"com.varnel.hearth"}; });
const HTFlagAlertItem::Flags kOverNotes =
    flagsWith([](auto& flags) { flags.allowedBundleIDs = std::set<std::string>{kNotes}; });

struct PendCase {
    const char* name;
    std::function<void(HTAlertItemsControllerTest&)> before;
    HTFlagAlertItem::Flags flags;
    Outcome outcome;
    bool otherClass = false;
};

std::function<void(HTAlertItemsControllerTest&)> showFirst(HTFlagAlertItem::Flags flags)
{
    return [flags](HTAlertItemsControllerTest& test) { HTAlertItemsController::sharedInstance()->activateAlertItem(test.item("first", flags)); };
}

void holdPending(HTAlertItemsControllerTest&)
{
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(true, "PPT Test Underway");
}

const PendCase kPendCases[] = {
    {"NothingInTheWay", nullptr, kPlain, Outcome::Shown},
    {"SuperModalOverAPreventingTop", showFirst(kPreventing), kSuperModal, Outcome::Shown},
    {"PlainOverAPreventingTop", showFirst(kPreventing), kPlain, Outcome::Pended},
    {"PlainWhileASuperModalShows", showFirst(kSuperModal), kPlain, Outcome::Pended},
    {"Forced", holdPending, kPlain, Outcome::Pended},
    {"SecondOfAClassShown", showFirst(kOnce), kOnce, Outcome::Refused},
    {"OneOfAnotherClassShown", showFirst(kOnce), kOnce, Outcome::Shown, true},
    {"SecondOfAClassPending",
     [](HTAlertItemsControllerTest& test) {
         holdPending(test);
         showFirst(kOnce)(test);
     },
     kOnce, Outcome::Refused},
    {"SecondOfAClassOnTheLockScreen",
     [](HTAlertItemsControllerTest& test) {
         test.lock();
         showFirst(kOnce)(test);
     },
     kOnce, Outcome::Refused},
    {"AllowedOverTheShellOnTheHomeScreen", nullptr, kOverShell, Outcome::Shown},
    {"AllowedOnlyOverAnApplicationOnTheHomeScreen", nullptr, kOverNotes, Outcome::Pended},
    {"AllowedOverTheApplicationInFront", [](HTAlertItemsControllerTest& test) { test.launch(kNotes); }, kOverNotes,
     Outcome::Shown},
    {"ShuttingDown", [](HTAlertItemsControllerTest&) { HTAlertItemsController::sharedInstance()->noteSystemShuttingDown(); },
     kPlain, Outcome::Refused},
};

class HTAlertItemsPendRulesTest : public HTAlertItemsControllerTest, public testing::WithParamInterface<PendCase> {};

// Something in the way (or not), then an item: it is shown, pended, or refused with only its
// didFailToActivate.
TEST_P(HTAlertItemsPendRulesTest, ShownPendedOrRefused)
{
    const PendCase& test = GetParam();
    if (test.before)
        test.before(*this);
    take();
    auto subject = test.otherClass ? std::make_shared<HTOtherFlagAlertItem>("subject", journal, test.flags)
                                   : item("subject", test.flags);
    queue()->activateAlertItem(subject);
    runUntilIdle();
    const Journal seen = take();
    switch (test.outcome) {
    case Outcome::Shown:
        EXPECT_EQ(seen, (Journal{"subject willActivate", "subject didActivate"}));
        EXPECT_EQ(queue()->visibleAlertItem(), subject);
        EXPECT_EQ(PWModalView::visibleAlert(), subject->alertSheet());
        break;
    case Outcome::Pended:
        EXPECT_EQ(seen, Journal{});
        ASSERT_FALSE(queue()->pendingAlertItems().empty());
        EXPECT_EQ(queue()->pendingAlertItems().back(), subject);
        break;
    case Outcome::Refused:
        EXPECT_EQ(seen, Journal{"subject didFailToActivate"});
        EXPECT_TRUE(queue()->alertItemsMatching([&](const HTAlertItem& each) { return &each == subject.get(); }).empty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HTAlertItemsPendRulesTest, testing::ValuesIn(kPendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two reasons hold new items back: ending an absent reason or the first one replays nothing;
// ending the last replays the pended items once, oldest first.
TEST_F(HTAlertItemsControllerTest, RemovingTheLastForcePendReasonReplaysOnceOldestFirst)
{
    queue()->setForceAlertsToPendForReason(true, "HTFullscreenAlertIsActive");
    queue()->setForceAlertsToPendForReason(true, "isInEmergencyCallbackMode");
    auto a = item("A"), b = item("B");
    queue()->activateAlertItem(a);
    queue()->activateAlertItem(b);
    queue()->setForceAlertsToPendForReason(false, "never added");
    queue()->setForceAlertsToPendForReason(false, "HTFullscreenAlertIsActive");
    EXPECT_EQ(take(), Journal{});
    EXPECT_EQ(queue()->pendingAlertItems(), (Items{a, b}));
    queue()->setForceAlertsToPendForReason(false, "isInEmergencyCallbackMode");
    queue()->setForceAlertsToPendForReason(false, "isInEmergencyCallbackMode");
    EXPECT_EQ(take(), (Journal{"A willActivate", "A didActivate", "B willActivate", "B didActivate"}));
    EXPECT_EQ(queue()->unlockedAlertItems(), (Items{a, b}));
    EXPECT_EQ(queue()->visibleAlertItem(), b);
    EXPECT_THROW(queue()->setForceAlertsToPendForReason(true, ""), FNInternalInconsistencyException);
}

// A nil item changes nothing, and deactivating an item the queue never had only tells observers.
TEST_F(HTAlertItemsControllerTest, NilAndUnknownItemsCorruptNothing)
{
    auto shown = item("shown");
    queue()->activateAlertItem(shown);
    const std::string before = queue()->description();
    queue()->activateAlertItem(nullptr);
    queue()->deactivateAlertItem(nullptr);
    queue()->deactivateAlertItem(item("stranger"));
    EXPECT_EQ(queue()->description(), before);
    EXPECT_EQ(queue()->visibleAlertItem(), shown);
}

// A sheet that finished popping up is dismissed by a lock when its item is dismissed on lock;
// one still animating in is hidden and re-activated on the lock screen anyway. On the lock screen
// the newest item shows, over the lock screen's content rather than in a window of its own, and
// hands the one it replaced back (reason 1) to wait there when it reappears after unlock; at unlock
// the shown one is dismissed (reason 5) and the waiting one comes back over the unlocked interface.
TEST_F(HTAlertItemsControllerTest, LockConvertsSheetsAndUnlockHandsThemBack)
{
    auto settled = item("settled", flagsWith([](auto& flags) { flags.dismissOnLock = true; }));
    queue()->activateAlertItem(settled);
    advance(1);
    auto animating = item("animating", flagsWith([](auto& flags) { flags.dismissOnLock = true; }));
    auto plain = item("plain", flagsWith([](auto& flags) { flags.reappearsAfterUnlock = true; }));
    queue()->activateAlertItemAnimated(plain, false);
    queue()->activateAlertItem(animating);
    ASSERT_TRUE(animating->alertSheet()->isAnimating());
    auto animatingWindow = animating->alertSheet()->window();
    take();
    lock();
    EXPECT_EQ(take(), (Journal{"settled didDeactivate 0", "plain didDeactivate 0", "plain willActivate", "plain didActivate",
                               "animating didDeactivate 0", "animating willActivate", "plain didDeactivate 1",
                               "animating didActivate"}));
    EXPECT_EQ(animatingWindow->alpha(), 0);
    EXPECT_TRUE(queue()->unlockedAlertItems().empty());
    EXPECT_EQ(queue()->lockedAlertItems(), (Items{plain, animating}));
    EXPECT_EQ(lockScreen()->currentAlertItem(), animating);
    EXPECT_EQ(lockScreen()->allPendingAlertItems(), Items{plain});
    EXPECT_EQ(PWModalView::visibleAlert(), nullptr);
    EXPECT_TRUE(animating->alertSheet()->isShownInContainer());
    EXPECT_EQ(animating->alertSheet()->message(), "Shown locked");
    EXPECT_EQ(plain->alertSheet()->message(), "Shown locked");
    unlock();
    EXPECT_EQ(take(), (Journal{"animating didDeactivate 5", "plain willActivate", "plain didActivate"}));
    EXPECT_EQ(queue()->unlockedAlertItems(), Items{plain});
    EXPECT_EQ(plain->alertSheet()->message(), "Shown unlocked");
    EXPECT_FALSE(lockScreen()->hasAlertItem(animating));
}

// With no passcode and a hardware keyboard attached, an item that may unlock by itself and undims
// unlocks the interface and shows over it, and the unlock it started leaves it shown; without the
// keyboard it stays on the lock screen.
TEST_F(HTAlertItemsControllerTest, AutoUnlockNeedsAHardwareKeyboard)
{
    const auto autoUnlocking = flagsWith([](auto& flags) { flags.autoUnlock = true; });
    for (bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard attached" : "no keyboard");
        lock();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
        GRSimulateHardwareKeyboardAttached(keyboard);
        auto typed = item("typed", autoUnlocking);
        take();
        queue()->activateAlertItem(typed);
        runTransitions();
        GRSimulateHardwareKeyboardAttached(false);
        EXPECT_EQ(take(), (Journal{"typed willActivate", "typed didActivate"}));
        EXPECT_EQ(HTLockScreenManager::sharedInstance()->isUILocked(), !keyboard);
        EXPECT_EQ(queue()->lockedAlertItems().size(), keyboard ? 0u : 1u);
        EXPECT_EQ(queue()->unlockedAlertItems(), keyboard ? Items{typed} : Items{});
        EXPECT_EQ(typed->alertSheet()->message(), keyboard ? "Shown unlocked" : "Shown locked");
        if (keyboard) {
            EXPECT_EQ(PWModalView::visibleAlert(), typed->alertSheet());
            EXPECT_EQ(PWModalView::allAlerts().size(), 1u);
        }
        queue()->deactivateAlertItem(typed);
        if (HTLockScreenManager::sharedInstance()->isUILocked())
            unlock();
        runUntilIdle();
    }
}

// Pending an item on the lock screen keeps it in the locked list unless it is super-modal.
TEST_F(HTAlertItemsControllerTest, PendingALockedItemKeepsItLocked)
{
    lock();
    auto plain = item("plain");
    queue()->activateAlertItem(plain);
    queue()->deactivateAlertItemReasonAnimated(plain, HTAlertItemDeactivationReasonPend, false);
    EXPECT_EQ(queue()->lockedAlertItems(), Items{plain});
    EXPECT_FALSE(lockScreen()->hasAlertItem(plain));
}

// Each item that dismisses itself keeps its own countdown: ending one never stops another's, and
// user activity restarts every countdown in full.
TEST_F(HTAlertItemsControllerTest, EachItemKeepsItsOwnAutoDismissTimer)
{
    auto five = item("five", flagsWith([](auto& flags) { flags.autoDismissInterval = 5; }));
    auto ten = item("ten", flagsWith([](auto& flags) { flags.autoDismissInterval = 10; }));
    queue()->activateAlertItem(five);
    queue()->activateAlertItem(ten);
    take();
    advance(1);
    queue()->deactivateAlertItem(ten);
    EXPECT_EQ(take(), Journal{"ten didDeactivate 5"});
    advance(3);
    queue()->resetAutoDismissTimer();
    advance(4.5);
    EXPECT_EQ(take(), Journal{});
    advance(1);
    EXPECT_EQ(take(), Journal{"five didDeactivate 4"});
    EXPECT_FALSE(queue()->hasVisibleAlert());
}

// A finger on a sheet's button ends its item with the button reason; the sheet goes, and the
// system-wide state says a shell alert shows only while it is up.
TEST_F(HTAlertItemsControllerTest, AFingerOnTheButtonEndsTheItem)
{
    auto center = FCNotifyCenter::sharedInstance();
    EXPECT_EQ(center->stateForName(HTShowingAlertItemNotification), 0u);
    auto subject = item("subject");
    queue()->activateAlertItem(subject);
    advance(1);
    EXPECT_EQ(center->stateForName(HTShowingAlertItemNotification), 1u);
    EXPECT_TRUE(HTModalAlertViewIsVisible());
    auto sheet = subject->alertSheet();
    const FNRect button = sheet->rectForButtonAtIndex(0);
    const FNPoint inSheet{button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2};
    const FNPoint onScreen{sheet->frame().origin.x + inSheet.x, sheet->frame().origin.y + inSheet.y};
    take();
    PWTouchInjector().tapAtPoint(onScreen);
    runUntilIdle();
    EXPECT_EQ(take(), Journal{"subject didDeactivate 3"});
    EXPECT_FALSE(queue()->hasVisibleAlert());
    EXPECT_EQ(PWModalView::topMostAlert(), nullptr);
    EXPECT_EQ(center->stateForName(HTShowingAlertItemNotification), 0u);
    EXPECT_FALSE(HTModalAlertViewIsVisible());
}

// Observers hear every activation and deactivation with its reason; a home press ends the top
// item only when it allows it.
TEST_F(HTAlertItemsControllerTest, ObserversAndTheHomePress)
{
    struct Observer : HTAlertItemsControllerObserver {
        Journal heard;
        void alertItemsControllerWillActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                       const std::shared_ptr<HTAlertItem>& item) override
        {
            heard.push_back("will " + item->description());
        }
        void alertItemsControllerDidActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                      const std::shared_ptr<HTAlertItem>& item) override
        {
            heard.push_back("did " + item->description());
        }
        void alertItemsControllerDidDeactivateAlertItemForReason(const std::shared_ptr<HTAlertItemsController>&,
                                                                 const std::shared_ptr<HTAlertItem>& item,
                                                                 HTAlertItemDeactivationReason reason) override
        {
            heard.push_back("gone " + item->description() + " " + std::to_string(reason));
        }
    };
    auto observer = std::make_shared<Observer>();
    queue()->addObserver(observer);
    auto stays = item("stays", flagsWith([](auto& flags) { flags.allowMenuButtonDismissal = false; }));
    auto goes = item("goes");
    queue()->activateAlertItem(stays);
    queue()->activateAlertItem(goes);
    EXPECT_TRUE(queue()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true));
    EXPECT_FALSE(queue()->canDeactivateAlertForMenuClickOrSystemGesture());
    EXPECT_FALSE(queue()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true));
    EXPECT_EQ(observer->heard, (Journal{"will <stays>", "did <stays>", "will <goes>", "did <goes>", "gone <goes> 2"}));
    EXPECT_EQ(queue()->visibleAlertItem(), stays);
}

// An item that keeps the device from locking holds the idle lock off while it shows.
TEST_F(HTAlertItemsControllerTest, PreventLockOverKeepsTheDeviceAwake)
{
    auto subject = item("subject", flagsWith([](auto& flags) { flags.preventLockOver = true; }));
    queue()->activateAlertItem(subject);
    EXPECT_TRUE(queue()->dontLockOverAlertItems());
    queue()->deactivateAlertItem(subject);
    EXPECT_FALSE(queue()->dontLockOverAlertItems());
}

// A sheet over the home screen draws its title, message, text field and buttons; the cancel
// button is set in bold. The picture is left for a person to look at.
TEST_F(HTAlertItemsControllerTest, SheetOverTheHomeScreenIsDrawn)
{
    auto subject = item("Sign In");
    queue()->activateAlertItemAnimated(subject, false);
    auto sheet = subject->alertSheet();
    sheet->setMessage("Enter the password of the account to go on using its mail and calendars.");
    sheet->addTextFieldWithValueLabel("", "Password");
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("Cancel"));
    runUntilIdle();
    auto image = HTRenderScreenToTestImage("alert-sheet-home", 2);
    ASSERT_TRUE(image);
    const FNRect frame = sheet->frame();
    // The panel is light over the dimmed home screen; its title's ink is dark.
    const auto centre = image->pixelAt(int((frame.origin.x + frame.size.width / 2) * 2), int((frame.origin.y + 8) * 2));
    EXPECT_GT(centre.red, 0.9);
}

// Another process's suppression assertion moves the shown item to pending and holds new ones;
// when its port dies the assertion goes with a log line and the items show, oldest first. Port 0
// gets no assertion.
TEST_F(HTAlertItemsControllerTest, SuppressionAssertionHoldsItemsWhileItsClientLives)
{
    auto a = item("A"), b = item("B");
    queue()->activateAlertItem(a);
    auto client = MPPort::make();
    ASSERT_TRUE(queue()->captureSuppressionAssertionWithPortReason(client->makeSendRight(), "game center"));
    queue()->activateAlertItem(b);
    EXPECT_EQ(queue()->pendingAlertItems(), (Items{a, b}));
    EXPECT_FALSE(queue()->hasVisibleAlert());
    EXPECT_TRUE(FNHoldRegistry::isHeld("alerts pending", "suppressionAssertions"));
    EXPECT_FALSE(queue()->captureSuppressionAssertionWithPortReason(nullptr, "nobody"));
    EXPECT_TRUE(log_.contains("Failed to create alertItemsSuppression assertion for reason nobody"));
    take();
    client = nullptr;
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Removing alertItemsSuppression assertion : <HTAssertion "));
    EXPECT_EQ(take(), (Journal{"A willActivate", "A didActivate", "B willActivate", "B didActivate"}));
    EXPECT_EQ(queue()->unlockedAlertItems(), (Items{a, b}));
    EXPECT_EQ(queue()->suppressionAssertionCount(), 0u);
    EXPECT_FALSE(queue()->forceAlertsToPend());
}

// An item that presents itself to other processes is told only to clients that listen; the
// bulletin observer lives only while one does.
TEST_F(HTAlertItemsControllerTest, PresentedAlertsReachOnlyListeningClients)
{
    struct Presented : HTFlagAlertItem {
        using HTFlagAlertItem::HTFlagAlertItem;
        std::int64_t alertItemNotificationType() const override { return 3; }
        std::optional<std::string> alertItemNotificationSender() const override { return "Calendar"; }
    };
    auto center = SPDistributedNotificationCenter::centerNamed(kHTSAlertNotificationCenterName);
    queue()->activateAlertItem(std::make_shared<Presented>("unheard", journal, HTFlagAlertItem::Flags()));
    EXPECT_EQ(queue()->bulletinObserver(), nullptr);
    const auto first = center->clientStartsListening();
    const auto second = center->clientStartsListening();
    ASSERT_TRUE(queue()->bulletinObserver());
    EXPECT_EQ(queue()->bulletinObserver()->observerFeed(), 14u);
    queue()->activateAlertItem(std::make_shared<Presented>("heard", journal, HTFlagAlertItem::Flags()));
    queue()->activateAlertItem(item("plain"));
    ASSERT_EQ(center->deliveriesToClient(first).size(), 1u);
    const auto delivery = center->deliveriesToClient(first).front();
    EXPECT_EQ(delivery.name, kHTSAlertPresentedNotificationName);
    EXPECT_EQ(delivery.userInfo[kHTSAlertNotificationType].integerValue(), 3);
    EXPECT_EQ(delivery.userInfo[kHTSAlertNotificationSender].stringValue(), "Calendar");
    EXPECT_TRUE(log_.contains("Notifying client of alert presentation: "));
    center->clientStopsListening(first);
    EXPECT_TRUE(queue()->bulletinObserver());
    auto observer = queue()->bulletinObserver();
    center->clientStopsListening(second);
    EXPECT_EQ(queue()->bulletinObserver(), nullptr);
    EXPECT_TRUE(observer->isInvalidated());
    EXPECT_EQ(queue()->notificationClientCount(), 0u);
}

struct BulletinNoticeCase {
    const char* name;
    enum class Client { Listens, ListenedAndStopped, None } client;
    std::int64_t type;
    std::uint32_t feeds;
    std::string title;
    bool noticed;
};

const BulletinNoticeCase kBulletinNoticeCases[] = {
    {"TypedOnTheBannerFeed", BulletinNoticeCase::Client::Listens, 7, HTBulletinFeedBanners, "Ada Marsh", true},
    {"TypedOnTheModalFeed", BulletinNoticeCase::Client::Listens, 7, HTBulletinFeedModalAlerts, "Ada Marsh", true},
    {"TypedOnTwoOfTheFeedsIsToldOnce", BulletinNoticeCase::Client::Listens, 7,
     HTBulletinFeedBanners | HTBulletinFeedLockScreen, "Ada Marsh", true},
    {"UntitledHasNoSender", BulletinNoticeCase::Client::Listens, 2, HTBulletinFeedBanners, "", true},
    {"UntypedIsNotTold", BulletinNoticeCase::Client::Listens, 0, HTBulletinFeedBanners, "Ada Marsh", false},
    {"OffTheObserversFeed", BulletinNoticeCase::Client::Listens, 7, HTBulletinFeedList, "Ada Marsh", false},
    {"TheLastClientStopped", BulletinNoticeCase::Client::ListenedAndStopped, 7, HTBulletinFeedBanners, "Ada Marsh", false},
    {"NoClientListens", BulletinNoticeCase::Client::None, 7, HTBulletinFeedBanners, "Ada Marsh", false},
};

class HTAlertItemsBulletinNoticeTest : public HTAlertItemsControllerTest,
                                       public testing::WithParamInterface<BulletinNoticeCase> {};

// A bulletin published to the queue's observer feed tells listening clients of its alert: its
// type, its title as sender (none when untitled) and its date; a bulletin of type 0, or one off
// that feed, tells nobody, nor does any bulletin while no client listens.
TEST_P(HTAlertItemsBulletinNoticeTest, PublishedBulletinTellsListeningClients)
{
    const BulletinNoticeCase& test = GetParam();
    auto center = SPDistributedNotificationCenter::centerNamed(kHTSAlertNotificationCenterName);
    std::uint32_t client = 0;
    if (test.client != BulletinNoticeCase::Client::None)
        client = center->clientStartsListening();
    if (test.client == BulletinNoticeCase::Client::ListenedAndStopped)
        center->clientStopsListening(client);
    runUntilIdle();

    const double date = FNDate::now().timeIntervalSinceReferenceDate - 60;
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("presented");
    bulletin->setSectionID("com.varnel.Mailer");
    bulletin->setTitle(test.title);
    bulletin->setMessage("The figures are in.");
    bulletin->setDate(date);
    bulletin->setTunixOutAlertType(test.type);
    ASSERT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, test.feeds, true));
    runUntilIdle();

    EXPECT_EQ(log_.contains("Notifying client of alert presentation: "), test.noticed);
    const auto deliveries = client ? center->deliveriesToClient(client) : std::vector<SPDistributedNotificationCenter::Delivery>{};
    ASSERT_EQ(deliveries.size(), test.noticed ? 1u : 0u);
    if (test.noticed) {
        const FNValue& info = deliveries.front().userInfo;
        EXPECT_EQ(deliveries.front().name, kHTSAlertPresentedNotificationName);
        EXPECT_EQ(info[kHTSAlertNotificationType].integerValue(), test.type);
        if (test.title.empty())
            EXPECT_TRUE(info[kHTSAlertNotificationSender].isNull());
        else
            EXPECT_EQ(info[kHTSAlertNotificationSender].stringValue(), test.title);
        EXPECT_EQ(info[kHTSAlertNotificationDate].asDate(), FNDate{date});
    }
    center->clientStopsListening(client);
}

INSTANTIATE_TEST_SUITE_P(Cases, HTAlertItemsBulletinNoticeTest, testing::ValuesIn(kBulletinNoticeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The tunables' test item: a token shows its item and takes the volume buttons; volume up shows
// it again (once), volume down ends it and the token reads 0;
// a token whose item this shell has not shows nothing and gives the buttons back.
TEST_F(HTAlertItemsControllerTest, TheTunablesTestItemTakesTheVolumeButtons)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->alertItemsSettings();
    auto bandits = HTVolumePressBandits::sharedInstance();
    auto me = std::static_pointer_cast<HTVolumePressBandit>(queue());
    settings->setTestItemToken(18);
    runUntilIdle();
    auto first = std::dynamic_pointer_cast<HTLaunchAlertItem>(queue()->testItem());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type(), 2);
    EXPECT_EQ(queue()->visibleAlertItem(), first);
    EXPECT_TRUE(bandits->containsVolumePressBandit(me));
    bandits->_sendBanditsVolumeIncreased();
    runUntilIdle();
    EXPECT_EQ(queue()->unlockedAlertItems(), (Items{first}));
    bandits->_sendBanditsVolumeDecreased();
    runUntilIdle();
    EXPECT_EQ(queue()->testItem(), nullptr);
    EXPECT_FALSE(queue()->hasVisibleAlert());
    EXPECT_EQ(settings->testItemToken(), 0);
    EXPECT_FALSE(bandits->containsVolumePressBandit(me));
    settings->setTestItemToken(19);
    runUntilIdle();
    EXPECT_EQ(queue()->testItem(), nullptr);
    EXPECT_FALSE(bandits->containsVolumePressBandit(me));
}

// Every token of the tour shows its own item, configured as the tour names it, with a sheet on
// screen; a later token takes the earlier one's place.
TEST_F(HTAlertItemsControllerTest, EveryTestItemTokenShowsItsItem)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->alertItemsSettings();
    const struct {
        std::int64_t token;
        std::function<bool(const std::shared_ptr<HTAlertItem>&)> is;
    } cases[] = {
        {1, [](const auto& item) { return bool(std::dynamic_pointer_cast<HTSoftwareUpdateVerifyingUpdateAlertItem>(item)); }},
        {2, [](const auto& item) { return installStyle(item) == 0; }},
        {3, [](const auto& item) { return installStyle(item) == 1; }},
        {4, [](const auto& item) { return installStyle(item) == 2; }},
        {5, [](const auto& item) { return bool(std::dynamic_pointer_cast<HTSoftwareUpdateUnableToInstallAlertItem>(item)); }},
        {6, [](const auto& item) { return bool(std::dynamic_pointer_cast<HTSoftwareUpdateVerificationFailedAlertItem>(item)); }},
        {7, [](const auto& item) {
             auto alert = std::dynamic_pointer_cast<HTBulletinModalAlert>(item);
             return alert && alert->bulletin()->subtitle() == "Parley" && alert->bulletin()->sectionID() == "com.varnel.Mailer" &&
                    alert->bulletin()->defaultAction()->launchBundleID() == "com.varnel.Mailer";
         }},
        {8, [](const auto& item) { return passcodeMode(item) == 0; }},
        {12, [](const auto& item) { return passcodeMode(item) == 1; }},
        {16, [](const auto& item) { return passcodeMode(item) == 2; }},
        {17, [](const auto& item) {
             auto alert = std::dynamic_pointer_cast<HTLowPowerAlertItem>(item);
             return alert && alert->talkLevel() == 10;
         }},
        {18, [](const auto& item) { return bool(std::dynamic_pointer_cast<HTLaunchAlertItem>(item)); }},
    };
    for (const auto& c : cases) {
        settings->setTestItemToken(c.token);
        runUntilIdle();
        auto shown = queue()->testItem();
        ASSERT_TRUE(shown) << c.token;
        EXPECT_TRUE(c.is(shown)) << c.token;
        EXPECT_EQ(queue()->visibleAlertItem(), shown) << c.token;
        EXPECT_TRUE(shown->alertSheet() && shown->alertSheet()->isVisible()) << c.token;
        EXPECT_NE(HTAlertItemsSettings::newTestItemForToken(c.token), HTAlertItemsSettings::newTestItemForToken(c.token));
    }
    settings->setTestItemToken(7);
    runUntilIdle();
    auto mail = std::dynamic_pointer_cast<HTBulletinModalAlert>(queue()->testItem());
    ASSERT_TRUE(mail);
    advance(1.0);
    runUntilIdle();
    EXPECT_TRUE(HTRenderScreenToTestImage("test-item-mail", 1));
    EXPECT_EQ(mail->alertSheet()->message(),
              "Fake Mail Message with no interesting content - just this dumb message that you probably don't want to read.  "
              "No really, go do something productive with your time!");
    HTVolumePressBandits::sharedInstance()->_sendBanditsVolumeDecreased();
    runUntilIdle();
    EXPECT_FALSE(queue()->hasVisibleAlert());
    EXPECT_EQ(settings->testItemToken(), 0);
}

// Dismissing the test item with its button sets the token back to 0.
TEST_F(HTAlertItemsControllerTest, DismissingTheTestItemClearsItsToken)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->alertItemsSettings();
    settings->setTestItemToken(18);
    runUntilIdle();
    auto shown = queue()->testItem();
    ASSERT_TRUE(shown && shown->alertSheet());
    shown->alertSheet()->dismissWithClickedButtonIndexAnimated(0, false);
    runUntilIdle();
    EXPECT_EQ(queue()->testItem(), nullptr);
    EXPECT_EQ(settings->testItemToken(), 0);
    EXPECT_FALSE(HTVolumePressBandits::sharedInstance()->containsVolumePressBandit(
        std::static_pointer_cast<HTVolumePressBandit>(queue())));
}

namespace {

// The demo tablet unlocked, turned to landscape with the notes application in front.
class HTLandscapeAlertTest : public HTSplitScreenTestCase {
protected:
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kNotes, "");
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
        settle();
    }
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

} // namespace

// A sheet over a landscape application is laid out and drawn in the application's turned
// interface, not across the portrait screen (PNG), and turns back with it.
TEST_F(HTLandscapeAlertTest, SheetTurnsWithTheInterface)
{
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 3);
    auto subject = std::make_shared<HTFlagAlertItem>("Sign In", journal, HTFlagAlertItem::Flags());
    HTAlertItemsController::sharedInstance()->activateAlertItemAnimated(subject, false);
    auto sheet = subject->alertSheet();
    sheet->setMessage("Enter the password of the account to go on using its mail and calendars.");
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("Cancel"));
    runUntilIdle();
    // Where the sheet's top left and bottom left corners are on the screen.
    auto corners = [&] {
        const FNRect bounds = sheet->bounds();
        return std::pair{sheet->convertPointToView(bounds.origin, nullptr),
                         sheet->convertPointToView({bounds.origin.x, bounds.origin.y + bounds.size.height}, nullptr)};
    };
    const FNRect screen = PWScreen::mainScreen()->bounds();
    EXPECT_EQ(sheet->center(), (FNPoint{screen.midX(), screen.midY()}));
    // The interface's top is the screen's right side: the sheet's top edge faces right.
    auto [topLeft, bottomLeft] = corners();
    EXPECT_GT(topLeft.x, bottomLeft.x);
    EXPECT_DOUBLE_EQ(topLeft.y, bottomLeft.y);
    HTRenderScreenToTestImage("alert-sheet-landscape-tablet", 0.5);

    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(1);
    settle();
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 1);
    std::tie(topLeft, bottomLeft) = corners();
    EXPECT_LT(topLeft.y, bottomLeft.y);
    EXPECT_DOUBLE_EQ(topLeft.x, bottomLeft.x);
}
