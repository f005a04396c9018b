#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertTestItem.h"
#include "alerts/HTTelephonyAirplaneModeAlertItem.h"
#include "callcontrol/TWCallCenter.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "lockscreen/HTDeviceLockController.h"
#include "support/HTTestLockScreen.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceHome.h"
#include "bulletins/HTBulletinSoundController.h"
#include "bulletins/HTBulletinAttachmentFactory.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "core/HTPluginManager.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "postwall/POSound.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestPlugins.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <functional>

namespace {

// The demo tablet with a passcode, locked, fed by its bulletin server.
class HTLockScreenNotificationShellTest : public HTLockScreenListTestCase {
protected:
    explicit HTLockScreenNotificationShellTest(const std::string& device = "demo-tablet") : HTLockScreenListTestCase(device) {}
    static std::shared_ptr<HTLockScreenNotificationCell> cellAt(std::size_t row)
    {
        return std::dynamic_pointer_cast<HTLockScreenNotificationCell>(
            listView()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0)));
    }
    static FNPoint centreOnScreen(const std::shared_ptr<PWView>& view)
    {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }
    // A finger put down on the row this far in from its left edge, and moved sideways from there
    // by the travel, a frame later.
    int touchRow(const std::shared_ptr<HTLockScreenNotificationCell>& cell, double inset)
    {
        const FNRect frame = cell->convertRectToView(cell->bounds(), nullptr);
        rowTouchStart_ = {frame.origin.x + inset, frame.origin.y + frame.size.height / 2};
        return injector_.touchDownAtPoint(rowTouchStart_);
    }
    void slideRowTouch(int finger, double travel)
    {
        advance(1.0 / 60);
        injector_.moveTouchToPoint(finger, {rowTouchStart_.x + travel, rowTouchStart_.y});
    }
    // A finger swipes the row toward its leading edge a frame at a time; checked while still down.
    void swipeRowOpen(const std::shared_ptr<HTLockScreenNotificationCell>& cell, const std::function<void()>& whileDown = {})
    {
        const int finger = touchRow(cell, cell->bounds().size.width - 30);
        for (int step = 1; step <= 20; ++step)
            slideRowTouch(finger, -12 * step);
        if (whileDown)
            whileDown();
        injector_.liftTouch(finger);
        advance(0.5);
        runUntilIdle();
    }
    void tapCentreOf(const std::shared_ptr<PWView>& view)
    {
        injector_.tapAtPoint(centreOnScreen(view));
        advance(1);
        runTransitions();
    }
    // The passcode-locked tablet showing one bulletin row, past its fade-in.
    std::shared_ptr<HTLockScreenNotificationCell> lockWithOneRow()
    {
        lock(true);
        publish(bulletin("1"));
        layOut();
        advance(0.5);
        runUntilIdle();
        return cellAt(0);
    }
    static bool idleTimerHeldByTheList()
    {
        return HTBacklightController::sharedInstance()->idleTimerDisabledReasons().count("HTLockScreenNotificationListViewWillBeginDragging") > 0;
    }
    // The lock button clicked as its user clicks it.
    void clickLockButton()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, 0x30, "main");
        runUntilIdle();
        advance(0.05);
        input.injectButtonUp(0x0C, 0x30, "main");
        runUntilIdle();
    }
    // A finger drags the row 80 points out and back to rest, holds still and lifts; checked at the
    // farthest point.
    void dragRowOutAndBackToRest(const std::shared_ptr<HTLockScreenNotificationCell>& cell, const std::function<void()>& atFarthest = {})
    {
        const int finger = touchRow(cell, 40);
        for (int step = 1; step <= 8; ++step)
            slideRowTouch(finger, 10 * step);
        if (atFarthest)
            atFarthest();
        for (int step = 7; step >= 0; --step)
            slideRowTouch(finger, 10 * step);
        for (int still = 0; still < 10; ++still)
            advance(1.0 / 60);
        injector_.liftTouch(finger);
        runTransitions();
    }
    // The list gave the idle timer back, and the screen goes dark that many seconds later, not sooner.
    void expectScreenGoesDarkAfter(double seconds)
    {
        const auto backlight = HTBacklightController::sharedInstance();
        EXPECT_FALSE(idleTimerHeldByTheList());
        advance(seconds - 0.5);
        runUntilIdle();
        EXPECT_TRUE(backlight->screenIsOn()) << "not before the " << seconds << " seconds";
        advance(1.5);
        runTransitions();
        EXPECT_FALSE(backlight->screenIsOn()) << "dark after them";
    }
    PWTouchInjector injector_;
    FNPoint rowTouchStart_{0, 0};
};

} // namespace

// Three bulletins, two from one sender, make two rows; the older row dims when the newer comes
// and the newest re-alerts after two minutes.
TEST_F(HTLockScreenNotificationShellTest, LockedTabletListsDimsAndRealerts)
{
    lock(true);
    publish(bulletin("1"));
    publish(bulletin("2"));
    auto other = bulletin("3", "bob@example.com");
    other->setTitle("Bob");
    other->setRealertCount(1);
    auto sound = POSound::withToneAlert(5);
    sound->setToneIdentifier("tone-3");
    other->setSound(sound);
    publish(other);
    layOut();
    ASSERT_EQ(list()->count(), 2u);
    ASSERT_NE(cellAt(0), nullptr);
    ASSERT_NE(cellAt(1), nullptr);
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 0.2f);
    // Past the new row's fade-in, so both rows show.
    advance(0.5);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(cellAt(0)->alpha(), 1.0);
    HTRenderScreenToTestImage("lockscreen-list-dimmed", 1);
    // The older row has all but faded back just before the screen dims, ten seconds after the arrival.
    advance(9.9 - 0.5);
    runUntilIdle();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_GT(cellAt(1)->currentContentAlpha(), 0.9f);
    HTRenderScreenToTestImage("lockscreen-list", 1);
    advance(11 - 9.9);
    runUntilIdle();
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 1.0f);

    HTBulletinSoundController::sharedInstance()->killSoundForBulletin(other);
    advance(120 - 11 + 0.5);
    runUntilIdle();
    EXPECT_TRUE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(other)) << "re-alert at 120 s";

}

// On the locked tablet a finger drags a row sideways past its threshold: the row follows the
// finger (not the lock screen's pages) and, flung on, runs the bulletin's action and unlocks.
TEST_F(HTLockScreenNotificationShellTest, ARowDraggedByAFingerRunsItsAction)
{
    lock();
    publish(bulletin("1"));
    layOut();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(list()->count(), 1u);
    const auto cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    const auto& scroll = cell->contentScrollView();
    const double rest = scroll->contentOffset().x;
    const auto lockView = HTTestLockScreen(manager())->lockScreenView();
    const double pageRest = lockView->scrollView()->contentOffset().x;

    const int finger = touchRow(cell, 60);
    for (int step = 1; step <= 20; ++step)
        slideRowTouch(finger, 10 * step);
    EXPECT_LT(scroll->contentOffset().x, rest - 150) << "the row follows the finger";
    EXPECT_DOUBLE_EQ(lockView->scrollView()->contentOffset().x, pageRest) << "the pages stay";
    runUntilIdle();
    HTRenderScreenToTestImage("lockscreen-list-row-dragged", 1);
    injector_.liftTouch(finger);
    for (int frame = 0; frame < 30; ++frame)
        advance(1.0 / 60);
    runTransitions();
    EXPECT_EQ(actionRuns_, 1);
    EXPECT_FALSE(manager()->isUILocked());
}

// A finger swipes a row toward its leading edge onto its actions, the screen held awake from the
// swipe until the row closes again; the lock button closes an open row with the screen, and the
// row's dismiss button clears its bulletins from the server.
TEST_F(HTLockScreenNotificationShellTest, ASwipedRowOffersItsActions)
{
    lock();
    publish(bulletin("1"));
    publish(bulletin("2", "bob@example.com"));
    layOut();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(list()->count(), 2u);
    const auto swipeOpen = [this](const std::shared_ptr<HTLockScreenNotificationCell>& cell) {
        swipeRowOpen(cell, [] { EXPECT_TRUE(HTLockScreenNotificationListView::holdsIdleTimer()) << "held while the finger swipes"; });
        EXPECT_TRUE(HTLockScreenNotificationListView::holdsIdleTimer()) << "and while the actions show";
    };
    auto cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    const double rest = cell->contentScrollView()->contentOffset().x;
    swipeOpen(cell);
    ASSERT_TRUE(cell->isShowingRowActions());
    EXPECT_DOUBLE_EQ(cell->contentScrollView()->contentOffset().x, rest) << "the row does not start toward unlocking";
    EXPECT_FALSE(cellAt(1)->isShowingRowActions());
    HTRenderScreenToTestImage("lockscreen-list-row-swiped", 1);

    tapCentreOf(cell->rowActions().back()->button());
    ASSERT_EQ(list()->count(), 1u) << "the dismissed row goes";
    EXPECT_FALSE(HTLockScreenNotificationListView::holdsIdleTimer()) << "the swipe ended with its row";
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("2") & 0x8, 0u) << "and its bulletin leaves the lock-screen feed";
    EXPECT_TRUE(manager()->isUILocked());

    cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    swipeOpen(cell);
    ASSERT_TRUE(cell->isShowingRowActions());
    clickLockButton();
    advance(1);
    runTransitions();
    EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_FALSE(cell->isShowingRowActions()) << "the screen going off closes the row";
    EXPECT_FALSE(HTLockScreenNotificationListView::holdsIdleTimer());
}

// A system alert that comes while the tablet is locked takes a row of the list with the shared
// system icon drawn in white (it has no icon of its own); swiped open, its dismiss button takes
// the alert and its row away.
TEST_F(HTLockScreenNotificationShellTest, AnAlertRowShowsTheSystemIconAndIsDismissedBySwipe)
{
    lock();
    auto journal = std::make_shared<std::vector<std::string>>();
    HTFlagAlertItem::Flags flags;
    flags.forcesModal = false;
    auto alert = std::make_shared<HTFlagAlertItem>("Low Battery", journal, flags);
    HTAlertItem::activateAlertItem(alert);
    runTransitions();
    layOut();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(list()->count(), 1u);
    ASSERT_TRUE(list()->hasAlertItem(alert));
    const auto row = std::dynamic_pointer_cast<HTAwaySystemAlertItem>(list()->listItems()[0]);
    ASSERT_NE(row, nullptr);
    const auto icon = row->iconImage();
    ASSERT_NE(icon, nullptr) << "the shared system icon";
    EXPECT_EQ(icon->size().width, 20);
    const auto cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    HTRenderScreenToTestImage("lockscreen-list-system-alert", 1);

    swipeRowOpen(cell);
    ASSERT_TRUE(cell->isShowingRowActions());
    ASSERT_EQ(cell->rowActions().size(), 1u) << "a lone dismiss";
    tapCentreOf(cell->rowActions().back()->button());
    EXPECT_FALSE(list()->hasAlertItem(alert));
    EXPECT_EQ(list()->count(), 0u);
}

// On the passcode-locked tablet a finger drags a row sideways: the screen's idle timer is held
// once the drag passes 30 points, the lock screen stays put for the first 150 points and then
// pages toward the passcode by the rest; flung on, the row leaves the lock screen on the passcode
// with the row's action waiting behind it, and the idle timer given back.
TEST_F(HTLockScreenNotificationShellTest, APasscodeRowDragPagesTowardThePasscode)
{
    const auto cell = lockWithOneRow();
    ASSERT_NE(cell, nullptr);
    const auto lockView = HTTestLockScreen(manager())->lockScreenView();
    const double pageRest = lockView->scrollView()->contentOffset().x;
    const auto held = &idleTimerHeldByTheList;

    const int finger = touchRow(cell, 40);
    const auto moveTo = [&](double travel) { slideRowTouch(finger, travel); };
    double travel = 0;
    for (; travel < 20; travel += 5)
        moveTo(travel + 5);
    EXPECT_FALSE(held()) << "not yet at 20 points";
    for (; travel < 140; travel += 10)
        moveTo(travel + 10);
    EXPECT_TRUE(held()) << "held past 30 points";
    EXPECT_DOUBLE_EQ(lockView->scrollView()->contentOffset().x, pageRest) << "the lock screen waits out the first 150 points";
    for (; travel < 250; travel += 10)
        moveTo(travel + 10);
    const double rowTravel = cell->contentScrollView()->bounds().size.width - cell->contentScrollView()->contentOffset().x;
    EXPECT_NEAR(pageRest - lockView->scrollView()->contentOffset().x, rowTravel - 150, 1) << "then it follows by the rest";
    EXPECT_GT(rowTravel, 200);
    // The row's content is held back by its scroll view's sublayer transform, so it stays under
    // the finger while the page under it moves; the scroll view itself stays where it was.
    const auto rowScroller = cell->contentScrollView();
    const FNAffineTransform inside = rowScroller->layer()->sublayerTransform().affine();
    EXPECT_NEAR(inside.tx, -(pageRest - lockView->scrollView()->contentOffset().x), 1e-9);
    EXPECT_TRUE(rowScroller->layer()->transform().affine().isIdentity());
    runUntilIdle();
    HTRenderScreenToTestImage("lockscreen-list-row-toward-passcode", 1);

    injector_.liftTouch(finger);
    for (int step = 0; step < 60; ++step)
        advance(1.0 / 60);
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(actionRuns_, 0) << "the action waits for the passcode";
    ASSERT_NE(list()->lockScreenActionContext(), nullptr);
    EXPECT_TRUE(HTTestLockScreen(manager())->isPasscodeLockVisible());
    EXPECT_FALSE(held());
    EXPECT_TRUE(rowScroller->layer()->sublayerTransform().affine().isIdentity());
    HTRenderScreenToTestImage("lockscreen-list-row-passcode-pending", 1);
}

// A row that comes while the screen is off is put in without the table's fade; with the screen on
// it fades in.
TEST_F(HTLockScreenNotificationShellTest, RowsComeWithoutAnimationWhileTheScreenIsOff)
{
    lock();
    clickLockButton();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    publish(bulletin("1"), false);
    layOut();
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_TRUE(cellAt(0)->layer()->animationKeys().empty()) << "screen off: no fade";

    HTClickHomeButton();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    publish(bulletin("2", "bob@example.com"), false);
    layOut();
    ASSERT_EQ(list()->count(), 2u);
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_FALSE(cellAt(0)->layer()->animationKeys().empty()) << "screen on: the row fades in";
}

// A row dragged past 30 points and let go back on its resting page leaves no action pending and
// gives the idle timer back with the lock screen's 6 seconds: the screen goes dark then, not sooner.
// A shell ended while a tap's hint on a row still runs, the hint manager presenting through the
// list, is let go whole: the list and the hint manager do not keep each other and the lock screen.
TEST_F(HTLockScreenNotificationShellTest, AShellEndedDuringARowsTapHintIsLetGo)
{
    std::vector<Kept> kept;
    {
        const auto cell = lockWithOneRow();
        ASSERT_TRUE(cell);
        injector_.tapAtPoint(centreOnScreen(cell));
        advance(1.0 / 60);
        const auto lockScreen = HTTestLockScreen(manager());
        const auto hints = lockScreen->hintManager();
        ASSERT_EQ(hints->activeController(), std::static_pointer_cast<HTCoordinatedPresenting>(list()));
        kept = {{"lock screen", lockScreen},
                {"lock screen view", lockScreen->lockScreenView()},
                {"hint manager", hints},
                {"notification list", list()},
                {"list view", listView()}};
    }
    expectFreedWithTheShell(kept);
}

TEST_F(HTLockScreenNotificationShellTest, ARowLetGoAtRestGivesTheIdleTimerBack)
{
    const auto cell = lockWithOneRow();
    ASSERT_NE(cell, nullptr);
    dragRowOutAndBackToRest(cell);
    EXPECT_EQ(list()->lockScreenActionContext(), nullptr);
    expectScreenGoesDarkAfter(6);
}

// With a plug-in's view on the lock screen, a row dragged past 30 points and let go at rest gives
// the idle timer back with 25 seconds, not the lock screen's 6.
TEST_F(HTLockScreenNotificationShellTest, WithAPluginViewTheIdleTimerComesBackWithTwentyFiveSeconds)
{
    // A plug-in that shows its view beneath the list, with no overlay, and leaves the list as it is.
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("Boarding", {{"notificationBehavior", 1}, {"presentationStyle", 1}, {"overlayStyle", 5}, {"pluginPriority", 1}});
    const auto cell = lockWithOneRow();
    ASSERT_NE(cell, nullptr);
    const auto lockScreen = HTTestLockScreen(manager());
    lockScreen->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("Boarding", FNValue(), nullptr);
    runTransitions();
    ASSERT_TRUE(lockScreen->isLockScreenPluginViewVisible());
    ASSERT_EQ(cellAt(0), cell);

    dragRowOutAndBackToRest(cell, [] { EXPECT_TRUE(idleTimerHeldByTheList()) << "held past 30 points"; });
    expectScreenGoesDarkAfter(25);
}

namespace {

// The same, on the demo phone.
class HTLockScreenNotificationPhoneShellTest : public HTLockScreenNotificationShellTest {
protected:
    HTLockScreenNotificationPhoneShellTest() : HTLockScreenNotificationShellTest("demo-phone") {}
};

// A picture a correspondent attaches: orange with a dark band across its middle, as PNG.
FNData HTLockScreenAttachmentPicture(double width, double height)
{
    GXContext context({width, height}, 1);
    context.fill(GXColor{1, 0.55, 0, 1});
    context.fillRect(FNRect::make(0, height * 0.4, width, height * 0.2), GXColor{0.1, 0.1, 0.3, 1});
    return context.image()->pngData();
}

} // namespace

// A message with a picture posted while the demo phone is locked: its row shows the list's
// thumbnail of the picture at the trailing edge, taller rows making room for it, and a finger
// swiping the row takes the picture along with the text to uncover the row's actions.
TEST_F(HTLockScreenNotificationPhoneShellTest, ARowShowsItsAttachment)
{
    lock();
    auto pictured = bulletin("1");
    pictured->setPrimaryAttachmentType(1);
    pictured->setNumberOfAdditionalAttachments(1);
    pictured->setAttachmentImageData(HTLockScreenAttachmentPicture(300, 200));
    publish(pictured);
    HTClickHomeButton();
    layOut();
    advance(0.5);
    runUntilIdle();
    const auto cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    const auto& attachment = cell->attachmentView();
    ASSERT_NE(attachment, nullptr);
    ASSERT_NE(attachment->image(), nullptr);
    // The list's thumbnail: 68 points high, the picture's aspect held to 1.5.
    EXPECT_EQ(attachment->image()->size(), (FNSize{102, 68}));
    const FNRect row = cell->convertRectToView(cell->bounds(), nullptr);
    const FNRect shown = attachment->convertRectToView(attachment->bounds(), nullptr);
    EXPECT_GT(shown.minX(), row.midX()) << "at the trailing edge";
    EXPECT_LE(shown.maxY(), row.maxY());
    EXPECT_GE(row.size.height, shown.size.height);
    EXPECT_EQ(list()->listItems().size(), 1u);
    const auto item = std::dynamic_pointer_cast<HTAwayBulletinListItem>(list()->listItems().front());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->attachmentText(), HTBulletinAttachmentFactory::listTextForAdditionalAttachmentCount(1));

    auto image = HTRenderScreenToTestImage("lock-screen-row-with-attachment-phone", 1);
    ASSERT_NE(image, nullptr);
    const GXColor middle = image->pixelAt(int(shown.midX()), int(shown.minY() + shown.size.height * 0.15));
    EXPECT_GT(middle.red, 0.8) << "the picture's orange shows";
    EXPECT_LT(middle.blue, 0.3);

    swipeRowOpen(cell);
    const FNRect swiped = attachment->convertRectToView(attachment->bounds(), nullptr);
    EXPECT_LT(swiped.minX(), shown.minX() - 40) << "the picture goes along with the row";
    ASSERT_NE(HTRenderScreenToTestImage("lock-screen-row-with-attachment-swiped-phone", 1), nullptr);
}

// In airplane mode, on the passcode-locked phone, a finger slides a missed call's row whose call
// back may skip the passcode: the unlock begins, the call is refused, and the phone goes back to
// its lock screen, passcode still asked; the airplane-mode alert waits for that relock and comes
// a second later over the lock screen, staying there.
TEST_F(HTLockScreenNotificationPhoneShellTest, ACallBackRefusedInAirplaneModeRelocksAndAlertsOverTheLock)
{
    lock(true);
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    telephony->setIsInAirplaneMode(true);
    runUntilIdle();
    ASSERT_TRUE(telephony->isInAirplaneMode());
    auto missed = bulletin("missed", "555-0100", "com.varnel.phone");
    missed->setTitle("Missed Call");
    std::optional<double> calledBackAt;
    auto callBack = POAction::actionWithLaunchBundleIDCallblock("com.varnel.phone", [this, &calledBackAt](const std::shared_ptr<FNObject>&) {
        ++actionRuns_;
        calledBackAt = FNClock::current().uptime();
        // The phone's call back dials through the shell, as a lock-screen launch.
        return HTUIGetUserAgent()->launchFromBulletinWithURLBundleIDAllowUnlockAnimateLaunchOrigin("tel:555-0100", std::nullopt,
                                                                                                  true, true, 4);
    });
    callBack->setCanBypassPinLock(true);
    missed->setDefaultAction(callBack);
    publish(missed);
    layOut();
    advance(0.5);
    runUntilIdle();
    const auto cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    auto alerts = HTAlertItemsController::sharedInstance();
    const auto airplaneAlert = [&] {
        const auto items = alerts->alertItemsOfClass<HTTelephonyAirplaneModeAlertItem>();
        return items.empty() ? nullptr : std::dynamic_pointer_cast<HTTelephonyAirplaneModeAlertItem>(items.front());
    };

    // Frame by frame from the lift: when the call back ran, and when the alert came.
    const int finger = touchRow(cell, 60);
    for (int step = 1; step <= 20; ++step)
        slideRowTouch(finger, 10 * step);
    injector_.liftTouch(finger);
    std::optional<double> alertedAt;
    bool lockedWhenAlerted = false;
    for (int frame = 0; frame < 180 && !alertedAt; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
        if (airplaneAlert()) {
            alertedAt = FNClock::current().uptime();
            lockedWhenAlerted = manager()->isUILocked();
        }
    }
    EXPECT_EQ(actionRuns_, 1);
    ASSERT_TRUE(calledBackAt);
    ASSERT_TRUE(alertedAt) << "the alert comes";
    EXPECT_GE(*alertedAt - *calledBackAt, 1.0 - 1e-6) << "it waits out the relock";
    EXPECT_LT(*alertedAt - *calledBackAt, 1.0 + 2.0 / 60);
    EXPECT_TRUE(lockedWhenAlerted) << "the unlock that skipped the passcode was taken back first";
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr) << "no call screen, no phone application";
    EXPECT_TRUE(TWCallCenter::sharedInstance()->currentCalls().empty());
    const auto alert = airplaneAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->wasDeviceLocked());
    EXPECT_EQ(alerts->visibleAlertItem(), alert) << "shown over the lock screen";
    ASSERT_NE(HTRenderScreenToTestImage("lock-screen-airplane-call-back-alert", 1), nullptr);
    telephony->setIsInAirplaneMode(false);
    runUntilIdle();
}

// A list with rows dims and blurs the lock screen under it with the list's own look (overlay
// style 0); once its last row goes, the lock screen is as it was.
TEST_F(HTLockScreenNotificationShellTest, TheListDimsAndBlursWhatLiesUnderIt)
{
    lock(true);
    const auto view = HTTestLockScreen()->lockScreenView();
    ASSERT_TRUE(view);
    const double restingBlur = view->currentBlurRadius();
    const double restingTint = view->lockUnderlayView()->alpha();
    publish(bulletin("1"));
    layOut();
    ASSERT_EQ(list()->count(), 1u);
    const auto look = HTLockScreenNotificationListController::underlayPropertiesFactory()->propertiesWithDeviceDefaultGraphicsQuality();
    ASSERT_GT(look->blurRadius(), 0);
    EXPECT_DOUBLE_EQ(view->currentBlurRadius(), look->blurRadius());
    EXPECT_DOUBLE_EQ(view->lockUnderlayView()->alpha(), look->tintAlpha());
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("lockscreen-list-underlay", 1);

    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID("1"));
    runUntilIdle();
    layOut();
    EXPECT_EQ(list()->count(), 0u);
    EXPECT_DOUBLE_EQ(view->currentBlurRadius(), restingBlur);
    EXPECT_DOUBLE_EQ(view->lockUnderlayView()->alpha(), restingTint);
}
