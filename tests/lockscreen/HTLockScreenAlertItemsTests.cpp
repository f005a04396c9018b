#include "lockscreen-notifications/HTLockScreenListTestCase.h"

#include "alerts/HTAlertTestItem.h"
#include "bulletins/HTClockDataProvider.h"
#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTClockNotificationManager.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "storeservices/SJDevice.h"
#include "lockscreen/HTLockScreenFullscreenBulletinViewController.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockOverlayView.h"
#include "postwall/POSound.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouchInjector.h"

#include <algorithm>

namespace {

// The locked demo phone taking alert items from the alert-items queue and alarms from the
// bulletin server.
class HTLockScreenAlertItemsTest : public HTLockScreenListTestCase {
protected:
    std::shared_ptr<HTFlagAlertItem> item(const std::string& name, HTFlagAlertItem::Flags flags = {})
    {
        return std::make_shared<HTFlagAlertItem>(name, journal_, flags);
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTLockScreenModalAlertViewController> modal() { return lockScreen()->modalAlertController(); }
    bool journalHas(const std::string& entry) const
    {
        return std::find(journal_->begin(), journal_->end(), entry) != journal_->end();
    }
    static bool pendedInModal(const std::shared_ptr<HTAlertItem>& item)
    {
        const auto pending = modal()->allPendingAlertItems();
        return std::find(pending.begin(), pending.end(), item) != pending.end();
    }
    void closeCase()
    {
        HTDefaults::localDefaults()->securityDefaults()->setAllowLockAndUnlockWithCase(true);
        hearth()->_smartCoverDidClose();
        runTransitions();
        ASSERT_TRUE(hearth()->caseIsEnabledAndLatched());
    }

    std::shared_ptr<std::vector<std::string>> journal_ = std::make_shared<std::vector<std::string>>();
};

} // namespace

// With the case closed and latched a non-critical item waits in the modal controller with its
// sound played and no sheet added; a critical one facing a passcode-locked device goes the
// ordinary way.
TEST_F(HTLockScreenAlertItemsTest, LatchedCasePendsAllButCriticalItems)
{
    lock(true);
    closeCase();
    ASSERT_TRUE(manager()->isUILocked());
    auto ordinary = item("A");
    HTAlertItem::activateAlertItem(ordinary);
    runTransitions();
    EXPECT_TRUE(journalHas("A playPresentationSound"));
    EXPECT_TRUE(pendedInModal(ordinary));
    EXPECT_FALSE(lockScreen()->lockScreenView()->modalAlertView()) << "the sheet waits unseen";

    HTFlagAlertItem::Flags critical;
    critical.critical = true;
    auto urgent = item("C", critical);
    HTAlertItem::activateAlertItem(urgent);
    runTransitions();
    EXPECT_FALSE(journalHas("C playPresentationSound"));
    EXPECT_EQ(lockScreen()->currentAlertItem(), urgent);
    EXPECT_TRUE(lockScreen()->lockScreenView()->modalAlertView());
}

// An item that forces the modal look but has no button and does not go by itself becomes a row of
// the notification list, as does an ordinary one; a button and the modal look keep it a sheet.
TEST_F(HTLockScreenAlertItemsTest, ButtonlessItemsGoToTheList)
{
    lock();
    const struct {
        const char* name;
        bool forcesModal;
        bool buttons;
        bool inList;
    } cases[] = {
        {"modal without buttons", true, false, true},
        {"not modal", false, true, true},
        {"modal with a button", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HTFlagAlertItem::Flags flags;
        flags.forcesModal = c.forcesModal;
        flags.buttons = c.buttons;
        auto made = item(c.name, flags);
        HTAlertItem::activateAlertItem(made);
        runTransitions();
        EXPECT_EQ(list()->hasAlertItem(made), c.inList);
        EXPECT_EQ(modal()->hasAlertItem(made), !c.inList);
        EXPECT_TRUE(lockScreen()->hasAlertItem(made));
        made->dismiss();
        runTransitions();
        EXPECT_FALSE(lockScreen()->hasAlertItem(made));
    }
}

// An item that unlocks the screen, arriving with the screen off, asks for an unlock that turns
// the screen on first (with the fade-in) and keeps the lock screen up for 15 seconds.
TEST_F(HTLockScreenAlertItemsTest, UnlockingItemTurnsTheScreenOnFirst)
{
    lock(true);
    // The lock button: the screen goes dark and the interface locks in screen-off mode.
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    const auto before = KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").size();
    HTFlagAlertItem::Flags flags;
    flags.unlocksScreen = true;
    flags.forcesModal = true;
    HTAlertItem::activateAlertItem(item("U", flags));
    runTransitions();
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(manager()->isUILocked()) << "the passcode still stands";
    const auto resets = KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer");
    ASSERT_GT(resets.size(), before);
    EXPECT_TRUE(std::any_of(resets.begin() + static_cast<long>(before), resets.end(),
                            [](const auto& call) { return call.arguments.size() > 0 && call.arguments[0].doubleValue() == 15; }))
        << "the lock screen's idle timer is set to 15 s";
}

// An alarm that wants the whole screen shows as the top overlay with its texts; a second one
// replaces it; the Stop button answers the bulletin's dismiss action and the withdrawn alarm
// takes the overlay away.
TEST_F(HTLockScreenAlertItemsTest, FullscreenAlarmOverlay)
{
    lock();
    auto alarm = bulletin("alarm-1", "", "com.varnel.clockapp");
    alarm->setTitle("Alarm");
    alarm->setMessage("Wake up");
    alarm->setWantsFullscreenPresentation(true);
    alarm->setDismissAction(POAction::actionWithIdentifierTitle("dismiss", "Stop"));
    publish(alarm);
    advance(0.5);
    runTransitions();
    auto shown = lockScreen()->fullscreenBulletinController();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(lockScreen()->prioritizedOverlays().empty());
    EXPECT_EQ(lockScreen()->prioritizedOverlays().back()->viewController(), shown);
    EXPECT_EQ(lockScreen()->prioritizedOverlays().back()->priority(), 5u);
    auto view = std::dynamic_pointer_cast<HTLockOverlayView>(shown->view());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->titleLabel()->text(), std::optional<std::string>("Alarm"));
    EXPECT_EQ(view->subtitleLabel()->text(), std::optional<std::string>("Wake up"));
    layOut();
    HTRenderScreenToTestImage("lockscreen-fullscreen-alarm", 1);

    EXPECT_EQ(view->actionButton()->titleForState(PWControlStateNormal), std::nullopt) << "no alternate action";
    EXPECT_EQ(lockScreen()->_effectiveCustomSlideToUnlockText(), shown->slideToUnlockText());

    auto second = bulletin("alarm-2", "", "com.varnel.clockapp");
    second->setTitle("Second alarm");
    second->setWantsFullscreenPresentation(true);
    second->setDismissAction(POAction::actionWithIdentifierTitle("dismiss", "Dismiss"));
    second->setAlternateAction(POAction::actionWithIdentifierTitle("stop", "Stop"));
    second->setAlternateActionLabel("Stop");
    publish(second);
    advance(0.5);
    runTransitions();
    ASSERT_TRUE(lockScreen()->fullscreenBulletinController());
    EXPECT_NE(lockScreen()->fullscreenBulletinController(), shown) << "one alarm at a time";
    EXPECT_EQ(lockScreen()->prioritizedOverlays().size(), 1u);

    auto current = lockScreen()->fullscreenBulletinController();
    auto currentView = std::dynamic_pointer_cast<HTLockOverlayView>(current->view());
    currentView->layoutIfNeeded();
    ASSERT_FALSE(currentView->actionButton()->isHidden());
    EXPECT_EQ(currentView->actionButton()->titleForState(PWControlStateNormal), std::optional<std::string>("Stop"));
    layOut();
    HTRenderScreenToTestImage("lockscreen-fullscreen-alarm-stop", 1);
    currentView->actionButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    runTransitions();
    const auto& responses = POServer::sharedInstance()->responses();
    EXPECT_TRUE(std::find(responses.begin(), responses.end(), POServer::Response{"alarm-2", "stop"}) != responses.end());

    POServer::sharedInstance()->withdrawBulletinWithID("alarm-2");
    advance(0.5);
    runTransitions();
    EXPECT_FALSE(lockScreen()->fullscreenBulletinController());
    EXPECT_TRUE(lockScreen()->prioritizedOverlays().empty());
}

// The alarm sends one action at most: the lock button its alternate action, else dismiss; a
// volume press a snooze only while it sounds and can snooze (otherwise the press is not taken).
// Whatever comes after the first action, the unlock included, sends nothing and says why.
TEST_F(HTLockScreenAlertItemsTest, AlarmSendsOneActionAtMost)
{
    lock();
    struct Case {
        const char* name;
        bool alternate;
        bool snooze;
        bool sounding;
        bool lockButton;
        const char* sent;
    };
    const Case cases[] = {
        {"lock-with-alternate", true, true, true, true, "stop"},
        {"lock-without-alternate", false, true, true, true, "dismiss"},
        {"volume-while-sounding", true, true, true, false, "snooze"},
        {"volume-while-silent", true, true, false, false, nullptr},
        {"volume-without-snooze", true, false, true, false, nullptr},
    };
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    auto press = [&](int usage) {
        input.injectButtonDown(0x0C, usage, "main");
        runUntilIdle();
        advance(0.05);
        input.injectButtonUp(0x0C, usage, "main");
        runUntilIdle();
    };
    for (const Case& c : cases) {
        auto alarm = bulletin(c.name, "", "com.varnel.clockapp");
        alarm->setTitle("Alarm");
        alarm->setWantsFullscreenPresentation(true);
        alarm->setDismissAction(POAction::actionWithIdentifierTitle("dismiss", "Dismiss"));
        if (c.alternate)
            alarm->setAlternateAction(POAction::actionWithIdentifierTitle("stop", "Stop"));
        if (c.snooze)
            alarm->setSnoozeAction(POAction::actionWithIdentifierTitle("snooze", "Snooze"));
        if (c.sounding)
            alarm->setSound(POSound::withRingtone("Radar", FNValue(), true, std::nullopt, 60));
        publish(alarm);
        advance(0.5);
        runTransitions();
        auto shown = lockScreen()->fullscreenBulletinController();
        ASSERT_TRUE(shown) << c.name;
        ASSERT_EQ(shown->isPlayingSound(), c.sounding) << c.name;
        const auto before = POServer::sharedInstance()->responses().size();
        if (c.lockButton) {
            press(0x30);
        } else {
            if (!c.sent) {
                EXPECT_FALSE(shown->handleVolumeUpButtonPressed()) << c.name << ": the press goes on elsewhere";
            }
            press(0xE9);
        }
        const auto& responses = POServer::sharedInstance()->responses();
        if (c.sent) {
            ASSERT_EQ(responses.size(), before + 1) << c.name;
            EXPECT_EQ(responses.back(), (POServer::Response{c.name, c.sent})) << c.name;
            log_.clear();
            shown->lockButtonPressed();
            shown->performUnlockAction();
            EXPECT_EQ(responses.size(), before + 1) << c.name;
            EXPECT_TRUE(log_.contains("[HTLockScreenFullscreenBulletinViewController already performed action")) << c.name;
        } else {
            EXPECT_EQ(responses.size(), before) << c.name;
        }
        POServer::sharedInstance()->withdrawBulletinWithID(c.name);
        advance(0.5);
        runTransitions();
        ASSERT_FALSE(lockScreen()->fullscreenBulletinController()) << c.name;
        if (!HTBacklightController::sharedInstance()->screenIsOn()) {
            press(0x40);
            advance(1);
            runTransitions();
        }
    }
}

// An item listed as a row of the lock screen's list is handed back at the unlock: one that
// reappears after an unlock shows again over the home screen, one that does not is deactivated.
TEST_F(HTLockScreenAlertItemsTest, ListedItemsAreHandedBackAtTheUnlock)
{
    lock();
    HTFlagAlertItem::Flags back;
    back.forcesModal = false;
    back.reappearsAfterUnlock = true;
    auto reappearing = item("R", back);
    HTFlagAlertItem::Flags gone;
    gone.forcesModal = false;
    auto plain = item("P", gone);
    HTAlertItem::activateAlertItem(reappearing);
    HTAlertItem::activateAlertItem(plain);
    runTransitions();
    ASSERT_TRUE(list()->hasAlertItem(reappearing));
    ASSERT_TRUE(list()->hasAlertItem(plain));

    manager()->unlockUIFromSourceWithOptions(4, FNValue());
    runTransitions();
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    EXPECT_TRUE(journalHas("P didDeactivate 6")) << "the plain item is put away";
    const auto alerts = HTAlertItemsController::sharedInstance();
    EXPECT_EQ(alerts->visibleAlertItem(), reappearing) << "the reappearing item shows again";
    EXPECT_EQ(SJDevice::currentDevice()->requestedPrompts(),
              std::vector<std::string>{SJDevicePromptIdentifierAutomaticDownloadsAvailable})
        << "the store may offer its automatic downloads once the items are back";
}

// A notification action that needs the passcode over a passcode-locked lock screen asks for it
// in an overlay: cancelling runs nothing and asks again next time; the right passcode runs the
// action once the overlay has gone, and a later action of the same showing runs at once.
TEST_F(HTLockScreenAlertItemsTest, NotificationActionAsksThePasscodeOncePerShowing)
{
    lock(true);
    int runs = 0;
    const auto action = [&runs] {
        auto context = std::make_shared<HTLockScreenActionContext>();
        context->setRequiresAuthentication(true);
        context->setAction([&runs] { ++runs; });
        return context;
    };
    const auto keypad = [] {
        const auto overlay = lockScreen()->passcodeOverlayViewController();
        return overlay ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(overlay->passcodeView()->passcodeView())
                       : nullptr;
    };

    list()->handleLockScreenActionWithContext(action());
    runTransitions();
    ASSERT_TRUE(keypad());
    EXPECT_EQ(lockScreen()->prioritizedOverlays().back()->viewController(), lockScreen()->passcodeOverlayViewController());
    EXPECT_FALSE(lockScreen()->lockScreenView()->scrollView()->isScrollEnabled()) << "the overlay holds the pages still";
    EXPECT_TRUE(manager()->bioUnlockingDisabledRequesters().contains("PasscodeOverlay")) << "no finger unlocks past it";
    {
        // Once the overlay is in, a finger taps the keypad's Cancel.
        advance(1);
        runTransitions();
        keypad()->layoutIfNeeded();
        const auto& cancel = keypad()->cancelButton();
        ASSERT_FALSE(cancel->isHidden());
        const FNRect frame = cancel->convertRectToView(cancel->bounds(), nullptr);
        PWTouchInjector finger;
        finger.liftTouch(finger.touchDownAtPoint({frame.midX(), frame.midY()}));
    }
    advance(1);
    runTransitions();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(manager()->bioUnlockingDisabledRequesters().contains("PasscodeOverlay"));
    EXPECT_FALSE(lockScreen()->hasAuthenticatedForNotificationAction());
    EXPECT_TRUE(lockScreen()->prioritizedOverlays().empty());

    list()->handleLockScreenActionWithContext(action());
    runTransitions();
    ASSERT_TRUE(keypad());
    advance(1);
    runTransitions();
    HTRenderScreenToTestImage("lockscreen-notification-action-passcode", 1);
    for (char digit : std::string("1234"))
        keypad()->numberPad()->_keyPressed(digit - '0');
    advance(0.2);
    // The action runs once the overlay has faded away.
    advance(1);
    runTransitions();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(lockScreen()->prioritizedOverlays().empty());
    EXPECT_TRUE(lockScreen()->lockScreenView()->scrollView()->isScrollEnabled());
    EXPECT_TRUE(manager()->isUILocked()) << "the overlay only authenticates";

    list()->handleLockScreenActionWithContext(action());
    runTransitions();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(lockScreen()->passcodeOverlayViewController());
}

// The clock's own alarm reaches the locked screen through its provider: full screen, with the
// section's alarm labels ("Snooze" to the side, "slide to stop"); the snooze button snoozes it in
// the clock's schedule and takes the overlay away.
TEST_F(HTLockScreenAlertItemsTest, ClockAlarmFromItsProviderFillsTheScreen)
{
    lock();
    auto wake = std::make_shared<UESLocalNotification>("wake", FNDate::now().dateByAddingTimeInterval(30), true);
    wake->setUserInfo(FNValue::dictionary({{"AlarmIdKey", FNValue("wake")}}));
    wake->setAlertBody("Wake up");
    wake->setAllowSnooze(true);
    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier("com.varnel.clockapp", {wake});
    runUntilIdle();
    advance(31);
    runTransitions();
    auto shown = lockScreen()->fullscreenBulletinController();
    ASSERT_TRUE(shown);
    auto view = std::dynamic_pointer_cast<HTLockOverlayView>(shown->view());
    ASSERT_TRUE(view);
    layOut();
    view->layoutIfNeeded();
    EXPECT_EQ(view->titleLabel()->text(), std::optional<std::string>("Wake up"));
    EXPECT_EQ(view->actionButton()->titleForState(PWControlStateNormal), std::optional<std::string>("Snooze"));
    EXPECT_EQ(shown->slideToUnlockText(), std::optional<std::string>("slide to stop"));
    HTRenderScreenToTestImage("lockscreen-clock-alarm", 1);
    view->actionButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    runTransitions();
    advance(0.5);
    runTransitions();
    EXPECT_TRUE(HTClockDataProvider::sharedInstance()->publishedNotifications().empty());
    EXPECT_FALSE(lockScreen()->fullscreenBulletinController());
    const auto scheduled = HTClockNotificationManager::sharedInstance()->scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    ASSERT_TRUE(scheduled.front()->fireDate());
    EXPECT_NEAR(scheduled.front()->fireDate()->timeIntervalSinceDate(FNDate::now()), UESNotificationScheduler::kSnoozeInterval, 2);
}
