#include "car/HTAurigaBannerCell.h"
#include "car/HTAurigaBannerTarget.h"
#include "car/HTAurigaBulletinBannerItem.h"
#include "car/HTAurigaBulletinBannerSource.h"
#include "car/HTAurigaNotificationLayout.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaNotificationWindow.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTUIAurigaScreenAnimationController.h"
#include "core/HTWindow.h"

#include "applications/HTApplicationController.h"
#include "caraccessory/VHVehicleInformation.h"
#include "caraccessory/AQExternalDevice.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "hearthui/HTUIBannerContext.h"
#include "groundwork/GWTransaction.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "thermal/THThermal.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWCollectionView.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWPressInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWModalView.h"
#include "toolkit/PWWindow.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTWorkspaceApplication.h"

#include <algorithm>

namespace {

// The car's home key (consumer page).
constexpr int kHTAurigaNotificationListHomeButton = 0x223;

// A collection of the car banner layout: one banner or none, and a second section when asked.
class HTAurigaLayoutTestSource : public PWCollectionViewDataSource {
public:
    long banners = 0;
    long sections = 1;
    long numberOfSectionsInCollectionView(PWCollectionView&) override { return sections; }
    long collectionViewNumberOfItemsInSection(PWCollectionView&, long section) override { return section == 0 ? banners : 2; }
    std::shared_ptr<PWCollectionViewCell> collectionViewCellForItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath) override
    {
        return std::make_shared<PWCollectionViewCell>();
    }
};

} // namespace

// No banner: no attributes. The first banner comes from one banner height above at alpha 0; a
// replaced one ends one height lower, one removed with nothing after it fades where it is; a
// second section adds the dimming background.
TEST(HTAurigaNotificationLayoutTest, SlidesAndFades)
{
    auto layout = std::make_shared<HTAurigaNotificationLayout>();
    layout->setNotificationHeight(80);
    auto view = PWCollectionView::collectionViewWithFrameLayout(FNRect::make(0, 0, 756, 480), layout);
    auto source = std::make_shared<HTAurigaLayoutTestSource>();
    view->setDataSource(source);
    view->performBatchUpdatesCompletion(nullptr, nullptr);
    EXPECT_TRUE(layout->layoutAttributesForElementsInRect(view->bounds()).empty());

    source->banners = 1;
    view->performBatchUpdatesCompletion([&] { view->insertItemsAtIndexPaths({{0, 0}}); }, nullptr);
    auto appearing = layout->initialLayoutAttributesForAppearingItemAtIndexPath({0, 0});
    EXPECT_EQ(appearing->frame(), FNRect::make(0, -80, 756, 80));
    EXPECT_EQ(appearing->alpha(), 0);
    EXPECT_EQ(layout->layoutAttributesForItemAtIndexPath({0, 0})->frame(), FNRect::make(0, 0, 756, 80));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 0}));

    // A replacement: deleted and inserted in one batch.
    view->performBatchUpdatesCompletion(
        [&] {
            view->deleteItemsAtIndexPaths({{0, 0}});
            view->insertItemsAtIndexPaths({{0, 0}});
        },
        nullptr);
    auto replaced = layout->finalLayoutAttributesForDisappearingItemAtIndexPath({0, 0});
    EXPECT_EQ(replaced->frame(), FNRect::make(0, 80, 756, 80));
    EXPECT_EQ(replaced->alpha(), 0);

    source->banners = 0;
    view->performBatchUpdatesCompletion([&] { view->deleteItemsAtIndexPaths({{0, 0}}); }, nullptr);
    auto removed = layout->finalLayoutAttributesForDisappearingItemAtIndexPath({0, 0});
    EXPECT_EQ(removed->frame(), FNRect::make(0, 0, 756, 80));
    EXPECT_EQ(removed->alpha(), 0);
    EXPECT_TRUE(layout->layoutAttributesForElementsInRect(view->bounds()).empty());

    source->sections = 2;
    view->reloadData();
    view->performBatchUpdatesCompletion(nullptr, nullptr);
    auto background = layout->layoutAttributesForDecorationViewOfKindAtIndexPath("background", {0, 0});
    ASSERT_TRUE(background);
    EXPECT_EQ(background->alpha(), 0.8);
    EXPECT_EQ(background->zIndex(), -1);
    EXPECT_EQ(layout->_indexPathsToInsertForDecorationViewOfKind("background").size(), 1u);
    EXPECT_THROW(layout->prepareForCollectionViewUpdates({{PWCollectionIndexPath{0, 0}, PWCollectionIndexPath{0, 0},
                                                           PWCollectionViewUpdateItem::Action::Move}}),
                 FNInternalInconsistencyException);
}

namespace {

// The demo phone booted, then the demo car plugged in: the car screen controller's banner window and list.
class HTAurigaNotificationListTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        boot();
        runUntilIdle();
        // The car is plugged in: its display connects and the car screen controller is made.
        HTPlugInCarDisplay();
        SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    }
    void TearDown() override { SHWorkspaceLogger::sharedInstance()->_setLevel(-1); }
    static std::shared_ptr<HTAurigaScreenController> car() { return HTAurigaScreenManager::sharedInstance()->currentScreenController(); }
    static std::shared_ptr<HTAurigaNotificationWindow> window() { return car() ? car()->notificationWindow() : nullptr; }
    static std::shared_ptr<HTAurigaNotificationViewController> list() { return car() ? car()->notificationController() : nullptr; }
    static std::shared_ptr<POBulletin> bulletin(const std::string& identifier, std::size_t supplementary = 0)
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID(identifier);
        made->setSectionID("com.varnel.notes");
        made->setTitle("Title of " + identifier);
        std::vector<std::shared_ptr<POAction>> actions;
        for (std::size_t index = 0; index < supplementary; ++index)
            actions.push_back(POAction::actionWithIdentifierTitle("a" + std::to_string(index), "Action " + std::to_string(index)));
        if (!actions.empty())
            made->setSupplementaryActions(actions);
        return made;
    }
    void publish(const std::shared_ptr<POBulletin>& made)
    {
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(made, 0x80, true);
        runUntilIdle();
    }
    static std::string shownID()
    {
        auto context = list() ? list()->currentContext() : nullptr;
        auto item = context ? std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(context->item()) : nullptr;
        return item ? item->bulletin()->bulletinID() : "";
    }
    static bool focusClaimed()
    {
        for (const auto& assertion : car()->focusController()->assertions())
            if (assertion->name() == "aurigaNotificationFocus" && assertion->priority() == 7.0f)
                return true;
        return false;
    }
    static std::shared_ptr<PWPressInjector> presses() { return std::make_shared<PWPressInjector>(PWScreen::_carScreen()); }
};

} // namespace

// A car that connects has a banner window; a bulletin of the car feed shows there, with the
// window visible, the focus claimed and the screen borrowed; a knob event cancels it and the
// idle list gives everything back; the next banner times out at 10 s.
TEST_F(HTAurigaNotificationListTest, CarFeedBannerOnTheCarScreen)
{
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isHidden());
    FNLogCapture log;
    publish(bulletin("b1"));
    EXPECT_EQ(shownID(), "b1");
    EXPECT_EQ(list()->state(), HTAurigaNotificationViewController::kStatePresenting);
    EXPECT_FALSE(window()->isHidden());
    EXPECT_TRUE(focusClaimed());
    // The claim is one of the car screen's own: it wins over its home screen's.
    EXPECT_EQ(car()->focusWindow(), window());
    ASSERT_TRUE(list()->currentCell());
    EXPECT_TRUE(window()->borrowScreenToken());
    EXPECT_TRUE(log.contains("aurigaScreen: borrow: "));
    // The banner across the top of the car screen, over its home screen.
    advance(PWCollectionView::kUpdateAnimationDuration);
    auto picture = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "CarScreenWithBanner");
    ASSERT_TRUE(picture);
    // By day the banner lies on a light backdrop beside the status bar, which stays in view.
    EXPECT_EQ(window()->frame().minX(), 44);
    const GXColor backdrop = picture->pixelAt(int(400 * picture->scale()), int(70 * picture->scale()));
    EXPECT_GT(backdrop.red, 0.6);

    EXPECT_EQ(presses()->sendKnobEventWithSubtype(201), window());
    // The banner slides away before the list is idle.
    advance(PWCollectionView::kUpdateAnimationDuration);
    EXPECT_EQ(shownID(), "");
    EXPECT_EQ(list()->state(), HTAurigaNotificationViewController::kStateIdle);
    EXPECT_TRUE(window()->isHidden());
    EXPECT_FALSE(focusClaimed());
    EXPECT_EQ(car()->focusWindow(), car()->iconWindow());
    EXPECT_FALSE(window()->borrowScreenToken());
    EXPECT_TRUE(log.contains("aurigaScreen: borrow release: "));

    publish(bulletin("b2"));
    EXPECT_EQ(shownID(), "b2");
    advance(9.9);
    EXPECT_EQ(shownID(), "b2");
    advance(0.2 + PWCollectionView::kUpdateAnimationDuration);
    EXPECT_EQ(shownID(), "");
    EXPECT_TRUE(window()->isHidden());
}

// At night the car's banner lies on a dark backdrop with white texts, its time after the title.
TEST_F(HTAurigaNotificationListTest, NightBannerOnTheCarScreen)
{
    car()->sessionConfiguration()->vehicleInformation()->setAmbientBrightnessForSimulation(VHVehicleInformation::kAmbientBrightnessNight);
    auto dated = bulletin("night");
    dated->setDate(FNClock::current().now().timeIntervalSinceReferenceDate);
    publish(dated);
    ASSERT_EQ(shownID(), "night");
    advance(PWCollectionView::kUpdateAnimationDuration);
    auto picture = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "CarScreenWithBannerAtNight");
    ASSERT_TRUE(picture);
    const GXColor backdrop = picture->pixelAt(int(400 * picture->scale()), int(70 * picture->scale()));
    EXPECT_LT(backdrop.red, 0.3);
}

// The back press and an upward touchpad swipe cancel; a sideways swipe does not; the select press
// acts on the banner (an acknowledging one answers the bulletin server).
TEST_F(HTAurigaNotificationListTest, PressesAndSwipes)
{
    publish(bulletin("back"));
    presses()->pressButton(7);
    runUntilIdle();
    EXPECT_EQ(shownID(), "");

    publish(bulletin("swipe"));
    ASSERT_EQ(shownID(), "swipe") << list()->bannerTarget()->description() << " queued "
                                  << list()->bulletinBannerSource()->enqueuedItems().size();
    // The finger comes once the banner has faded in: a banner still coming takes no touches.
    advance(PWCollectionView::kUpdateAnimationDuration);
    PWTouchInjector touchpad(PWScreen::_carScreen());
    touchpad.perform({{0, PWTouchInjector::Action::Down, {400, 60}}, {0.02, PWTouchInjector::Action::Move, {500, 60}},
                      {0.05, PWTouchInjector::Action::Up, {600, 60}}});
    runUntilIdle();
    EXPECT_EQ(shownID(), "swipe");
    const int finger = touchpad.touchDownAtPoint({400, 70}, PWTouchTypeIndirect);
    advance(0.02);
    touchpad.moveTouchToPoint(finger, {400, 40});
    advance(0.02);
    touchpad.moveTouchToPoint(finger, {400, 5});
    touchpad.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(shownID(), "");

    publish(bulletin("select"));
    presses()->pressButton(PWPressTypeSelect);
    runUntilIdle();
    EXPECT_EQ(shownID(), "");
    bool answered = false;
    for (const auto& response : POServer::sharedInstance()->responses())
        answered = answered || response.bulletinID == "select";
    EXPECT_TRUE(answered);
}

// A menu press counts only while a banner shows, and cancels it; a tap outside the banner cancels
// it too, and the menu press after it is swallowed once while the banner still slides away.
TEST_F(HTAurigaNotificationListTest, MenuPressAndTaps)
{
    EXPECT_FALSE(list()->handleMenuEvent());
    publish(bulletin("menu"));
    EXPECT_TRUE(list()->handleMenuEvent());
    runUntilIdle();
    EXPECT_EQ(shownID(), "");
    EXPECT_FALSE(list()->handleMenuEvent());

    // What the car screen shows below the banners.
    auto below = std::make_shared<HTWindow>(PWScreen::_carScreen(), "car content");
    below->setHidden(false);
    PWTouchInjector finger(PWScreen::_carScreen());
    publish(bulletin("outside"));
    ASSERT_EQ(shownID(), "outside");
    finger.tapAtPoint({400, 300});
    runUntilIdle();
    EXPECT_EQ(shownID(), "");
    EXPECT_TRUE(list()->handleMenuEvent());
    EXPECT_FALSE(list()->handleMenuEvent());
    advance(PWCollectionView::kUpdateAnimationDuration);

    // The car's home key goes to the banner first: it only cancels the banner, and the car
    // screen is not taken for it. With no banner it takes the screen as ever.
    auto device = AQExternalDevice::connectedCarDevice();
    publish(bulletin("home"));
    ASSERT_EQ(shownID(), "home");
    const std::size_t takes = device->recorder().callsNamed("takeScreenForClientReason").size();
    HTPressCarButton(kHTAurigaNotificationListHomeButton);
    EXPECT_EQ(shownID(), "");
    EXPECT_EQ(device->recorder().callsNamed("takeScreenForClientReason").size(), takes);
    advance(PWCollectionView::kUpdateAnimationDuration);
    HTPressCarButton(kHTAurigaNotificationListHomeButton);
    EXPECT_EQ(device->recorder().callsNamed("takeScreenForClientReason").size(), takes + 1);

    // A tap on the banner selects it: an acknowledging banner answers the bulletin server.
    publish(bulletin("tapped"));
    ASSERT_EQ(shownID(), "tapped");
    advance(PWCollectionView::kUpdateAnimationDuration);
    finger.tapAtPoint({400, 40});
    runUntilIdle();
    EXPECT_EQ(shownID(), "");
    bool answered = false;
    for (const auto& response : POServer::sharedInstance()->responses())
        answered = answered || response.bulletinID == "tapped";
    EXPECT_TRUE(answered);
}

// The car's home key while the car is locked out only hands the screen over to the car, even
// when the banner list would swallow it: here a tap beside a banner sent it sliding away just
// before the phone overheated.
TEST_F(HTAurigaNotificationListTest, HomeKeyWhileLockedOutGoesPastTheBanners)
{
    auto device = AQExternalDevice::connectedCarDevice();
    auto below = std::make_shared<HTWindow>(PWScreen::_carScreen(), "car content");
    below->setHidden(false);
    publish(bulletin("hot"));
    ASSERT_EQ(shownID(), "hot");
    PWTouchInjector(PWScreen::_carScreen()).tapAtPoint({400, 300});
    runUntilIdle();
    ASSERT_EQ(shownID(), "");
    THThermalSimulateLevel(30);
    runUntilIdle();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    ASSERT_TRUE(device->phoneOwnsScreen());

    device->recorder().clear();
    HTPressCarButton(kHTAurigaNotificationListHomeButton);
    EXPECT_EQ(device->recorder().callsNamed("requestCarUI").size(), 1u) << "the screen goes to the car";
    EXPECT_EQ(device->recorder().callsNamed("takeScreenForClientReason").size(), 0u);
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    THThermalSimulateLevel(0);
    runUntilIdle();
}

// Selecting a banner with supplementary actions takes its cell away, holds it and offers the
// choices: two labels put the dismiss action first, three last; a choice acts and dismisses.
TEST_F(HTAurigaNotificationListTest, SubActionAlert)
{
    struct Case {
        std::size_t supplementary;
        std::vector<std::string> titles;
    };
    for (const Case& c : {Case{1, {"CLOSE", "Action 0"}}, Case{2, {"Action 0", "Action 1", "CLOSE"}}}) {
        SCOPED_TRACE(c.supplementary);
        publish(bulletin("choices", c.supplementary));
        ASSERT_EQ(shownID(), "choices");
        presses()->pressButton(PWPressTypeSelect);
        runUntilIdle();
        auto alert = list()->subActionAlert();
        ASSERT_TRUE(alert);
        std::vector<std::string> titles;
        for (const auto& action : alert->actions())
            titles.push_back(action.title == "CLOSE" || action.style == PWAlertAction::Cancel ? "CLOSE" : action.title);
        EXPECT_EQ(titles, c.titles);
        // The dismiss action is the alert's default button as well as its cancel one.
        const auto dismiss = static_cast<long>(std::find(titles.begin(), titles.end(), "CLOSE") - titles.begin());
        EXPECT_EQ(alert->alertView()->defaultButtonIndex(), dismiss);
        EXPECT_EQ(alert->alertView()->cancelButtonIndex(), dismiss);
        EXPECT_FALSE(list()->currentCell());
        advance(30);
        EXPECT_EQ(shownID(), "choices");
        alert->alertViewClickedButtonAtIndex(alert->alertView(), 0);
        runUntilIdle();
        EXPECT_EQ(shownID(), "");
        POServer::sharedInstance()->withdrawBulletinWithID("choices");
        runUntilIdle();
    }
}

// The sub-action alert is a toolkit alert sheet on the car screen, over the banner window: while
// it is up its window has the car's focus above every other claim; once chosen, the claim goes.
TEST_F(HTAurigaNotificationListTest, SubActionAlertTakesTheCarFocus)
{
    publish(bulletin("choices", 1));
    ASSERT_EQ(shownID(), "choices");
    presses()->pressButton(PWPressTypeSelect);
    runUntilIdle();
    auto alert = list()->subActionAlert();
    ASSERT_TRUE(alert);
    auto sheet = alert->alertView();
    ASSERT_TRUE(sheet);
    auto sheetWindow = sheet->window();
    ASSERT_TRUE(sheetWindow);
    EXPECT_EQ(sheetWindow->screen(), car()->screen()) << "shown on the car, not the phone";
    EXPECT_EQ(car()->alertSheets(), (std::vector<std::shared_ptr<PWModalView>>{sheet}));
    const auto& claims = car()->focusController()->assertions();
    ASSERT_FALSE(claims.empty());
    EXPECT_EQ(claims.back()->name(), "alertSheetFocus");
    EXPECT_EQ(claims.back()->priority(), 8);
    EXPECT_EQ(claims.back()->window(), sheetWindow);
    EXPECT_EQ(car()->focusWindow(), sheetWindow);

    sheet->dismissWithClickedButtonIndexAnimated(0, false);
    runUntilIdle();
    EXPECT_EQ(shownID(), "");
    EXPECT_TRUE(car()->alertSheets().empty());
    for (const auto& claim : car()->focusController()->assertions())
        EXPECT_NE(claim->name(), "alertSheetFocus");
    EXPECT_NE(car()->focusWindow(), sheetWindow);
    POServer::sharedInstance()->withdrawBulletinWithID("choices");
    runUntilIdle();
}

// An alert sheet on the phone's own screen leaves the car's focus alone.
TEST_F(HTAurigaNotificationListTest, PhoneAlertSheetClaimsNoCarFocus)
{
    auto alert = PWAlertController::alertControllerWithTitleMessagePreferredStyle("On the phone", "", PWAlertController::kStyleAlert);
    alert->addAction({"OK", PWAlertAction::Cancel, nullptr});
    alert->presentAnimated(false);
    ASSERT_TRUE(alert->alertView()->window());
    EXPECT_EQ(alert->alertView()->window()->screen(), PWScreen::mainScreen());
    EXPECT_TRUE(car()->alertSheets().empty());
    for (const auto& claim : car()->focusController()->assertions())
        EXPECT_NE(claim->name(), "alertSheetFocus");
    alert->dismissAnimated(false);
}

// The car screen and the phone each show their own top-most alert sheet: a sheet on one never
// hides the other's, and a sheet that goes brings back the one beneath it on its own screen.
TEST_F(HTAurigaNotificationListTest, SheetsOnTheCarAndThePhoneShowSideBySide)
{
    auto phoneAlert = [](const char* title) {
        auto alert = PWAlertController::alertControllerWithTitleMessagePreferredStyle(title, "", PWAlertController::kStyleAlert);
        alert->addAction({"OK", PWAlertAction::Cancel, nullptr});
        alert->presentAnimated(false);
        return alert;
    };
    auto first = phoneAlert("First on the phone");
    publish(bulletin("choices", 1));
    ASSERT_EQ(shownID(), "choices");
    presses()->pressButton(PWPressTypeSelect);
    runUntilIdle();
    ASSERT_TRUE(list()->subActionAlert());
    auto carSheet = list()->subActionAlert()->alertView();
    ASSERT_TRUE(carSheet->isVisible());
    EXPECT_TRUE(first->alertView()->isVisible()) << "the car's sheet leaves the phone's in view";

    auto second = phoneAlert("Second on the phone");
    EXPECT_FALSE(first->alertView()->isVisible());
    EXPECT_TRUE(second->alertView()->isVisible());
    EXPECT_TRUE(carSheet->isVisible()) << "the phone's sheet leaves the car's in view";
    EXPECT_EQ(PWModalView::visibleAlert(), second->alertView());
    second->dismissAnimated(false);
    EXPECT_TRUE(first->alertView()->isVisible());
    EXPECT_TRUE(carSheet->isVisible());

    carSheet->dismissWithClickedButtonIndexAnimated(0, false);
    runUntilIdle();
    EXPECT_TRUE(first->alertView()->isVisible());
    first->dismissAnimated(false);
    EXPECT_FALSE(PWModalView::visibleAlert());
    POServer::sharedInstance()->withdrawBulletinWithID("choices");
    runUntilIdle();
}

namespace {

// A car animation the test ends.
class HTAurigaTestAnimation : public HTUIAurigaScreenAnimationController {
public:
    using HTUIAurigaScreenAnimationController::HTUIAurigaScreenAnimationController;
    void finish() { _noteAnimationDidFinish(); }

protected:
    void _startAnimation() override {}
};

} // namespace

// A running car animation cancels the banner on screen and holds banners back under its own
// identifier until it is cleaned up; the static animation never starts.
TEST_F(HTAurigaNotificationListTest, AnimationsSuspendBanners)
{
    publish(bulletin("before"));
    auto animation = std::make_shared<HTAurigaTestAnimation>(nullptr, car());
    animation->begin();
    runUntilIdle();
    EXPECT_TRUE(list()->bannerTarget()->isSuspendedForReason(animation->_animationIdentifier()));
    EXPECT_EQ(shownID(), "");
    publish(bulletin("during"));
    EXPECT_EQ(shownID(), "");
    animation->finish();
    runUntilIdle();
    EXPECT_FALSE(list()->isSuspended());
    EXPECT_EQ(shownID(), "during");

    auto notes = HTWorkspaceApplication::entityForApplication(
        HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes"));
    auto still = std::make_shared<HTUIAurigaStaticAnimationController>(notes, car());
    auto group = std::make_shared<GWTransaction>();
    group->addChildTransaction(still);
    group->begin();
    runUntilIdle();
    advance(60);
    EXPECT_EQ(still->_animationState(), HTUIAnimationStateWaiting);
    EXPECT_TRUE(still->waitingToStart());
    group->failWithReason("relaunch done");
    runUntilIdle();
    EXPECT_FALSE(list()->isSuspended());

    EXPECT_THROW(HTUIAurigaScreenAnimationController(nullptr, nullptr), FNInternalInconsistencyException);
    EXPECT_THROW(HTUIAurigaStaticAnimationController(nullptr, car()), FNInternalInconsistencyException);
}

// A delayed highlight waits on the clock, and an immediate call asking for the state the cell
// already has cancels it; a cell given the same context again keeps its chrome, given none it has
// no chrome, no context and borrows nothing.
TEST_F(HTAurigaNotificationListTest, CellHighlightAndChrome)
{
    auto cell = std::make_shared<HTAurigaBannerCell>();
    cell->setHighlightedAfterDelay(true, 0.5);
    EXPECT_FALSE(cell->isHighlighted());
    cell->setHighlightedAfterDelay(false, 0);
    advance(1);
    EXPECT_FALSE(cell->isHighlighted());
    cell->setHighlightedAfterDelay(true, 0.5);
    advance(0.6);
    EXPECT_TRUE(cell->isHighlighted());

    publish(bulletin("chrome"));
    auto context = list()->currentContext();
    ASSERT_TRUE(context);
    auto other = std::make_shared<HTAurigaBannerCell>();
    other->setAurigaSessionConfiguration(car()->sessionConfiguration());
    other->setBannerContext(context);
    auto chrome = other->contextView();
    ASSERT_TRUE(chrome);
    EXPECT_TRUE(other->shouldBorrowScreen());
    other->setBannerContext(context);
    EXPECT_EQ(other->contextView(), chrome);
    other->setBannerContext(nullptr);
    EXPECT_FALSE(other->contextView());
    EXPECT_FALSE(other->bannerContext());
    EXPECT_FALSE(other->shouldBorrowScreen());
}
