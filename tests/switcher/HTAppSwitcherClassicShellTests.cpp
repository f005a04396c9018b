#include "workspace/HTUnlockedShellTestCase.h"

#include "aggregation/AGClient.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "homescreen/HTIconController.h"
#include "homescreen/root/HTHomeScreenViewController.h"
#include "hearthuiservices/HTUICommon.h"
#include "kernel/KNKernel.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTReachabilitySettings.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherContextHostWrapperView.h"
#include "switcher/HTAppSwitcherHomePageCellView.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "switcher/HTAppSwitcherController.h"
#include "switcher/HTAppSwitcherIconController.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherPageViewController.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTMainAppSwitcherPageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include "homescreen/icons/HTIconLabelImagePools.h"
#include "homescreen/HTIconView.h"
#include "homescreen/root/HTIconContentView.h"
#include "toolkit/PWStatusBar.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kClassicNotes = "com.varnel.notes";
constexpr const char* kClassicMaps = "com.varnel.Maps";
constexpr const char* kClassicMusic = "com.varnel.Music";

std::shared_ptr<HTDisplayItem> classicAppItem(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

std::vector<std::string> classicCardNames(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->isHomeScreenDisplayItem() ? std::string("Home") : item->displayIdentifier());
    return names;
}

// A view's rectangle on the screen.
FNRect classicOnScreen(const std::shared_ptr<PWView>& view)
{
    const FNRect inWindow = view->convertRectToView(view->bounds(), nullptr);
    const FNRect window = view->window()->frame();
    return FNRect::make(window.minX() + inWindow.minX(), window.minY() + inWindow.minY(), inWindow.width(), inWindow.height());
}

FNPoint classicCenterOnScreen(const std::shared_ptr<PWView>& view)
{
    const FNRect rect = classicOnScreen(view);
    return {rect.midX(), rect.midY()};
}

} // namespace

// The classic switcher (style 0) on a booted demo device, entered with a double press of the home
// button and driven with a finger.
class HTClassicSwitcherShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTClassicSwitcherShellTest(const std::string& device = "demo-tablet") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
    }
    void doublePressHome()
    {
        HTDoublePressHomeButton();
        runTransitions();
    }
    static std::shared_ptr<HTMainSwitcherViewController> mainSwitcher() { return HTMainSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTAppSwitcherController> classic()
    {
        return std::dynamic_pointer_cast<HTAppSwitcherController>(mainSwitcher()->_contentViewController());
    }
    static std::shared_ptr<HTAppSwitcherPageViewController> pages() { return classic()->pageController(); }
    static std::shared_ptr<PWView> cardContent(const std::string& identifier)
    {
        auto card = pages()->pageViewForDisplayItem(classicAppItem(identifier));
        return card ? card->view() : nullptr;
    }
    // A slow drag of the cards by the distance, lifted where it ends.
    void dragCards(double dx)
    {
        const FNPoint start = classicCenterOnScreen(pages()->view());
        std::vector<PWTouchInjector::Step> steps{{0, PWTouchInjector::Action::Down, start}};
        for (int step = 1; step <= 10; ++step)
            steps.push_back({0.05 * step, PWTouchInjector::Action::Move, {start.x + dx * step / 10, start.y}});
        steps.push_back({0.9, PWTouchInjector::Action::Move, {start.x + dx, start.y}});
        steps.push_back({1.0, PWTouchInjector::Action::Up, {start.x + dx, start.y}});
        PWTouchInjector().perform(steps);
        runTransitions();
        advance(2);
        runTransitions();
    }
};

// [home, A, B, C] with A in front: the switcher zooms out of A's card, which fills the screen as it
// starts, and comes to rest with B's card in the middle; a tap on C's card zooms into C and opens it.
TEST_F(HTClassicSwitcherShellTest, RestsOnTheCardAfterTheOneItOpensFromAndZoomsIntoTheOneTapped)
{
    launch(kClassicMusic);
    launch(kClassicMaps);
    launch(kClassicNotes);
    const FNRect screen = PWScreen::mainScreen()->bounds();

    std::optional<FNRect> startingCard;
    std::optional<double> startingScale;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAppSwitcherWillAnimatePresentationNotification, nullptr, nullptr, [&](const auto&) {
            if (auto content = cardContent(kClassicNotes))
                startingCard = classicOnScreen(content);
            startingScale = classic()->pageView()->transform().a;
        });
    doublePressHome();
    observation = nullptr;
    ASSERT_TRUE(classic());
    EXPECT_EQ(classicCardNames(classic()->displayItems()), (std::vector<std::string>{"Home", kClassicNotes, kClassicMaps, kClassicMusic}));
    // Asked as the toolkit's status-bar machinery asks: the cards want the whole screen, no bar.
    EXPECT_TRUE(classic()->_effectiveStatusBarViewController()->prefersStatusBarHidden());
    EXPECT_TRUE(classic()->wantsFullScreenLayout());
    ASSERT_TRUE(startingCard && startingScale);
    EXPECT_DOUBLE_EQ(*startingScale, 2);
    EXPECT_NEAR(startingCard->minX(), screen.minX(), 1) << FNStringFromRect(*startingCard);
    EXPECT_NEAR(startingCard->width(), screen.width(), 1) << FNStringFromRect(*startingCard);
    EXPECT_NEAR(startingCard->minY(), screen.minY(), 1) << FNStringFromRect(*startingCard);
    EXPECT_NEAR(startingCard->height(), screen.height(), 1) << FNStringFromRect(*startingCard);

    EXPECT_EQ(classic()->mode(), HTAppSwitcherController::Presented);
    EXPECT_TRUE(classic()->isVisible());
    EXPECT_TRUE(classic()->pageView()->transform().isIdentity());
    EXPECT_EQ(pages()->currentPage(), 2u);
    EXPECT_NEAR(classicCenterOnScreen(cardContent(kClassicMaps)).x, screen.midX(), 1);
    ASSERT_TRUE(classic()->iconView());
    EXPECT_DOUBLE_EQ(classic()->iconView()->alpha(), 1);
    EXPECT_EQ(classic()->iconController()->_centeredIndex(), 2u);
    // The tablet's home screen turns every way, so the switcher does too.
    EXPECT_EQ(classic()->supportedInterfaceOrientations(), PWInterfaceOrientationMaskAll);
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-tablet", 0.5));

    std::vector<std::string> dismissedTo;
    auto dismissal = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAppSwitcherDidAnimateDismissalNotification, nullptr, nullptr, [&](const std::shared_ptr<FNNotification>& notification) {
            auto item = notification->userInfo()[HTAppSwitcherDismissalDisplayItemUserInfoKey].asObjectOf<HTDisplayItem>();
            dismissedTo.push_back(item ? item->displayIdentifier() : std::string("nothing"));
        });
    // C's card shows at the right edge, its middle beyond it.
    const FNRect music = classicOnScreen(cardContent(kClassicMusic));
    ASSERT_LT(music.minX(), screen.maxX());
    PWTouchInjector().tapAtPoint({(music.minX() + screen.maxX()) / 2, music.midY()});
    runTransitions();
    dismissal = nullptr;
    EXPECT_EQ(dismissedTo, (std::vector<std::string>{kClassicMusic}));
    // The tap left its mark in the system trace.
    const auto traced = KNRecentTracePointsForTesting();
    EXPECT_TRUE(std::any_of(traced.begin(), traced.end(), [](const KNTracePoint& point) { return point.code == 730071440u; }));
    EXPECT_FALSE(mainSwitcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kClassicMusic));
}

// A card thrown upward quits its application: the cards beside it close up over a fifth of a
// second. A service that appears while the first cards are far out of sight goes in at once.
TEST_F(HTClassicSwitcherShellTest, EditsInViewTakeAFifthOfASecondOutOfViewNone)
{
    for (const char* identifier : {"com.varnel.calculator", "com.varnel.clockapp", kClassicMusic, kClassicMaps, kClassicNotes})
        launch(identifier);
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(pages()->currentPage(), 2u);
    ASSERT_EQ(pages()->visibleItems(), (HTAppSwitcherIndexRange{1, 3}));

    auto maps = cardContent(kClassicMaps);
    ASSERT_TRUE(maps);
    auto music = pages()->containerForDisplayItem(classicAppItem(kClassicMusic));
    const double musicBefore = music->frame().minX();
    const FNPoint center = classicCenterOnScreen(maps);
    PWTouchInjector().perform({{0, PWTouchInjector::Action::Down, center},
                               {0.016, PWTouchInjector::Action::Move, {center.x, center.y - 60}},
                               {0.033, PWTouchInjector::Action::Move, {center.x, center.y - 200}},
                               {0.05, PWTouchInjector::Action::Up, {center.x, center.y - 320}}});
    // The thrown card glides away before the switcher hears of it.
    for (int frame = 0; frame < 120 && classic()->displayItems().size() == 6; ++frame)
        advance(1.0 / 60);
    runUntilIdle();
    ASSERT_EQ(classicCardNames(classic()->displayItems()),
              (std::vector<std::string>{"Home", kClassicNotes, kClassicMusic, "com.varnel.clockapp", "com.varnel.calculator"}));
    const double musicAfter = music->frame().minX();
    EXPECT_LT(musicAfter, musicBefore);
    advance(0.1);
    const double halfway = music->presentationFrame().minX();
    EXPECT_GT(halfway, musicAfter + 1);
    EXPECT_LT(halfway, musicBefore - 1);
    advance(0.2);
    runTransitions();
    EXPECT_DOUBLE_EQ(music->presentationFrame().minX(), musicAfter);

    // To the end of the list, far from the first cards.
    dragCards(-2 * music->frame().width());
    dragCards(-2 * music->frame().width());
    ASSERT_EQ(pages()->currentPage(), 4u);
    HTAppSwitcherServiceManager::sharedInstance()->registerService(
        HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.music", "PageController"));
    runUntilIdle();
    ASSERT_EQ(classic()->displayItems().size(), 6u);
    EXPECT_EQ(classic()->displayItems().front()->type(), HTDisplayItemTypeSwitcherService);
    auto service = pages()->containerForDisplayItem(classic()->displayItems().front());
    ASSERT_TRUE(service);
    EXPECT_DOUBLE_EQ(service->presentationAlpha(), 1);
    runTransitions();
}

// Ten items, the home card first, so the five-icon spacing starts at item 3: three icons across
// up to item 2, five from item 3 to item 7, three again on the last two; half-way between items 2
// and 3 the spacing is the mean of the two.
TEST_F(HTClassicSwitcherShellTest, IconSpacingFollowsTheCardsAsTheyScroll)
{
    for (const char* identifier : {"com.varnel.calculator", "com.varnel.calendar", "com.varnel.camera", "com.varnel.clockapp",
                                   "com.varnel.Mailer", "com.varnel.Messages", kClassicMusic, kClassicMaps, kClassicNotes})
        launch(identifier);
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(classic()->displayItems().size(), 10u);
    auto icons = classic()->iconController();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->iconTransitionIndex(), 3u);
    const double three = icons->nominalDistanceBetweenCenters3();
    const double five = icons->nominalDistanceBetweenCenters5();
    EXPECT_EQ(three, 345);
    EXPECT_EQ(five, 264);
    ASSERT_EQ(pages()->currentPage(), 2u);
    EXPECT_EQ(icons->_centeredIndex(), 2u);
    EXPECT_EQ(icons->distanceBetweenCenters(), three);

    // Half a card along, held there.
    const double card = pages()->scrollView()->frame().width();
    const FNPoint start = classicCenterOnScreen(pages()->view());
    PWTouchInjector hand;
    const int finger = hand.touchDownAtPoint(start);
    for (int step = 1; step <= 10; ++step) {
        advance(0.05);
        hand.moveTouchToPoint(finger, {start.x - card / 2 * step / 10, start.y});
    }
    advance(0.5);
    hand.moveTouchToPoint(finger, {start.x - card / 2, start.y});
    runUntilIdle();
    ASSERT_NEAR(pages()->normalizedOffset() * 9, 2.5, 0.01);
    EXPECT_NEAR(icons->distanceBetweenCenters(), (three + five) / 2, 1);
    // The icons follow the cards: the same share of the way along.
    const double iconMaximum = icons->iconViewCenters().back().x - icons->iconViewCenters().front().x;
    EXPECT_NEAR(icons->scrollView()->contentOffset().x / iconMaximum, pages()->normalizedOffset(), 0.001);
    hand.liftTouch(finger);
    runTransitions();
    advance(2);
    runTransitions();

    const std::vector<double> expected{three, five, five, five, five, five, three, three};
    for (std::size_t index = pages()->currentPage(); index <= 9; ++index) {
        if (index > pages()->currentPage())
            dragCards(-card);
        ASSERT_EQ(pages()->currentPage(), index);
        EXPECT_EQ(icons->_centeredIndex(), index);
        EXPECT_EQ(icons->distanceBetweenCenters(), expected[index - 2]) << index;
    }
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-icons-at-the-end", 0.5));
}

// With the classic switcher up, a change of the status bar's style overrides (an in-call bar
// coming) has the home screen's rows make room for the taller bar.
TEST_F(HTClassicSwitcherShellTest, AStyleOverrideChangeReflowsTheHomeRows)
{
    launch(kClassicNotes);
    doublePressHome();
    ASSERT_TRUE(classic());
    auto content = std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView());
    ASSERT_TRUE(content);
    const double plain = content->statusBarHeight();
    hearth()->statusBarStyleForRequestedStyleOverrides(0, 0x4);
    runUntilIdle();
    EXPECT_GT(content->statusBarHeight(), plain);
    EXPECT_EQ(content->statusBarHeight(), PWStatusBar::heightForStyleOrientation(204, 1));
    hearth()->statusBarStyleForRequestedStyleOverrides(0, 0);
    runUntilIdle();
    EXPECT_EQ(content->statusBarHeight(), plain);
}

// The strip's icons are the switcher's own: on the tablet their labels sit 6 points under the
// image (the home screen's 6.5) in a label band 5 points taller than the home screen's (PNG).
TEST_F(HTClassicSwitcherShellTest, StripIconsAreLabelledAsTheSwitchersOwn)
{
    launch(kClassicNotes);
    launch(kClassicMaps);
    doublePressHome();
    ASSERT_TRUE(classic());
    std::shared_ptr<HTAppSwitcherIconView> view;
    for (const auto& item : classic()->displayItems())
        if (!view)
            view = classic()->iconController()->iconViewForDisplayItem(item);
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->_labelVerticalOffset(), 6.0);
    EXPECT_DOUBLE_EQ(view->classMetrics().defaultIconSize().height, HTIconView::defaultIconSize().height + 5);
    EXPECT_EQ(view->classMetrics().maxLabelSize(), HTIconLabelImagePools::switcherMaxLabelSize());
    HTRenderScreenToTestImage("classic-switcher-icon-labels", 0.5);
}

// With no application launched only the home card is listed: nothing scrolls, whatever the finger
// does.
TEST_F(HTClassicSwitcherShellTest, OneItemNeverScrolls)
{
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(classicCardNames(classic()->displayItems()), (std::vector<std::string>{"Home"}));
    auto icons = classic()->iconController();
    ASSERT_TRUE(icons);
    EXPECT_FALSE(icons->scrollView()->isScrollEnabled());
    EXPECT_EQ(icons->iconViewForDisplayItem(classic()->displayItems().front()), nullptr) << "the home card has no icon";
    const FNRect strip = classicOnScreen(classic()->iconView());
    const FNPoint start{strip.midX(), strip.midY()};
    PWTouchInjector().perform({{0, PWTouchInjector::Action::Down, start},
                               {0.1, PWTouchInjector::Action::Move, {start.x - 150, start.y}},
                               {0.2, PWTouchInjector::Action::Move, {start.x - 300, start.y}},
                               {0.3, PWTouchInjector::Action::Up, {start.x - 300, start.y}}});
    runTransitions();
    EXPECT_EQ(icons->scrollView()->contentOffset(), (FNPoint{0, 0}));
    EXPECT_EQ(pages()->normalizedOffset(), 0);
    EXPECT_EQ(pages()->currentPage(), 0u);
}

namespace {

// Stands for the switcher around a strip: hides what the classic switcher hides and notes what is
// opened.
class HTIconStripTestOwner : public FNObject, public HTAppSwitcherIconControllerDelegate {
public:
    std::vector<std::shared_ptr<HTDisplayItem>> activated;
    void switcherIconScrollerContentOffsetChanged(HTAppSwitcherIconController&, double) override {}
    void switcherIconScrollerActivate(HTAppSwitcherIconController&, const std::shared_ptr<HTDisplayItem>& item) override
    {
        activated.push_back(item);
    }
    bool switcherIconScrollerShouldHideIconForDisplayItem(HTAppSwitcherIconController&, const std::shared_ptr<HTDisplayItem>& item) override
    {
        return item->type() == HTDisplayItemTypeSideSwitcher;
    }
    void switcherIconScrollerBeganPanning(HTAppSwitcherIconController&) override {}
    std::size_t switcherIconScrollerSettledIndexForNormalizedOffsetAndXVelocity(HTAppSwitcherIconController&, double*, double) override
    {
        return 0;
    }
    void switcherIconScrollerDidEndScrolling(HTAppSwitcherIconController&) override {}
    std::shared_ptr<HTWindow> switcherIconScrollerWindowForViewRecycling(HTAppSwitcherIconController&) override { return nullptr; }
};

} // namespace

// A strip on its own in a window of the booted tablet, tapped with a finger.
class HTAppSwitcherIconStripTest : public HTUnlockedShellTestCase {
protected:
    HTAppSwitcherIconStripTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        window->setFrame(FNRect::make(0, 0, 1024, 300));
        window->setWindowLevel(100000);
        window->setHidden(false);
        strip->setDelegate(owner);
        strip->view()->setFrame(window->bounds());
        window->addSubview(strip->view());
    }
    void TearDown() override
    {
        strip->switcherWasDismissed(false);
        window->setHidden(true);
        HTUnlockedShellTestCase::TearDown();
    }
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<HTAppSwitcherIconController> strip = std::make_shared<HTAppSwitcherIconController>();
    std::shared_ptr<HTIconStripTestOwner> owner = std::make_shared<HTIconStripTestOwner>();
};

// Maps listed three times, first as a hidden side-switcher item: a tap on any of its icons opens
// the first item that shows.
TEST_F(HTAppSwitcherIconStripTest, AnApplicationListedTwiceOpensItsFirstShownItem)
{
    auto hidden = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSideSwitcher, kClassicMaps);
    auto first = classicAppItem(kClassicMaps);
    auto notes = classicAppItem(kClassicNotes);
    auto second = classicAppItem(kClassicMaps);
    strip->setDisplayItems({hidden, first, second, notes});
    strip->setOffsetToIndexAnimated(1, false);
    runUntilIdle();
    EXPECT_EQ(strip->iconViewForDisplayItem(hidden), nullptr);
    auto secondView = strip->iconViewForDisplayItem(second);
    ASSERT_TRUE(secondView);
    ASSERT_TRUE(secondView->window());
    PWTouchInjector().tapAtPoint(secondView->convertPointToView(secondView->iconImageCenter(), nullptr));
    runUntilIdle();
    ASSERT_EQ(owner->activated.size(), 1u);
    EXPECT_EQ(owner->activated.front(), first);
    EXPECT_NE(owner->activated.front(), second);
}

namespace {

const std::vector<const char*> kClassicElevenApplications{
    "com.varnel.calculator", "com.varnel.calendar", "com.varnel.camera", "com.varnel.clockapp", "com.varnel.Mailer", "com.varnel.Messages",
    "com.varnel.reminders",  "com.varnel.Waymark",  kClassicMusic,       kClassicMaps,         kClassicNotes};

// The indexes of the items that have a snapshot view kept.
std::vector<std::size_t> classicSnapshotIndexes(const HTAppSwitcherController& controller)
{
    std::vector<std::size_t> indexes;
    const auto& items = controller.displayItems();
    for (std::size_t index = 0; index < items.size(); ++index)
        for (const auto& [item, snapshot] : controller.appSnapshots())
            if (item->isEqual(items[index].get()))
                indexes.push_back(index);
    return indexes;
}

std::vector<std::size_t> classicIndexesFromTo(std::size_t first, std::size_t last)
{
    std::vector<std::size_t> indexes;
    for (std::size_t index = first; index <= last; ++index)
        indexes.push_back(index);
    return indexes;
}

} // namespace

// Twelve items on the tablet, which keeps six snapshots: with card 4 the first visible the window
// is cards 3 to 8, so card 2's snapshot goes and card 8's is made. The application opened from is
// shown live, never as a snapshot.
TEST_F(HTClassicSwitcherShellTest, SnapshotsAreKeptForAWindowOfCards)
{
    for (const char* identifier : kClassicElevenApplications)
        launch(identifier);
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(classic()->displayItems().size(), 12u);
    EXPECT_EQ(HTAppSwitcherController::_totalItemsForWhichToKeepAroundSnapshots(), 6u);

    auto notes = classicAppItem(kClassicNotes);
    EXPECT_TRUE(classic()->shouldHostAppDisplayItem(notes));
    ASSERT_EQ(classic()->hostedApps().size(), 1u);
    EXPECT_TRUE(classic()->hostedApps().begin()->first->isEqual(notes.get()));
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAppSwitcherContextHostWrapperView>(cardContent(kClassicNotes)));
    EXPECT_EQ(pages()->visibleItems().location, 1u);
    EXPECT_EQ(classicSnapshotIndexes(*classic()), classicIndexesFromTo(2, 5)) << "card 1 is live, card 0 the home card";

    const double card = pages()->scrollView()->frame().width();
    dragCards(-card);
    dragCards(-card);
    dragCards(-card);
    ASSERT_EQ(pages()->visibleItems().location, 4u);
    EXPECT_EQ(classic()->lastVisibleRange(), (HTAppSwitcherIndexRange{4, 2}));
    EXPECT_EQ(classicSnapshotIndexes(*classic()), classicIndexesFromTo(3, 8));
    EXPECT_TRUE(classic()->hostedApps().begin()->first->isEqual(notes.get()));
}

// Once the switcher has gone, a snapshot-window pass only says so.
TEST_F(HTClassicSwitcherShellTest, ASnapshotPassWhileIdleOnlyLogs)
{
    launch(kClassicMaps);
    launch(kClassicNotes);
    doublePressHome();
    auto controller = classic();
    ASSERT_TRUE(controller);
    doublePressHome();
    ASSERT_FALSE(mainSwitcher()->isVisible());
    ASSERT_EQ(controller->mode(), HTAppSwitcherController::Idle);
    const auto range = controller->lastVisibleRange();
    FNLogCapture log;
    controller->_updateSnapshots();
    controller->_updateSnapshotsForce(true);
    EXPECT_EQ(log.countContaining("Attempting to update snapshots when switcher isn't presented."), 2u);
    EXPECT_TRUE(controller->appSnapshots().empty());
    EXPECT_EQ(controller->lastVisibleRange(), range);
}

// A phone 736 points tall keeps seven snapshots: with the first card in view, cards 0 to 6.
class HTClassicSwitcherLargePhoneTest : public HTClassicSwitcherShellTest {
protected:
    HTClassicSwitcherLargePhoneTest() : HTClassicSwitcherShellTest("demo-phone") {}
    void SetUp() override
    {
        const std::string path = "/device.plist";
        auto device = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(device && device->isDictionary());
        FNValue screens = (*device)["Screens"];
        FNValue screen = screens[0];
        screen.set("Width", FNValue(414));
        screen.set("Height", FNValue(736));
        screens.mutableArray()[0] = screen;
        device->set("Screens", screens);
        writePlist(path, *device);
        HTClassicSwitcherShellTest::SetUp();
    }
};

TEST_F(HTClassicSwitcherLargePhoneTest, SevenSnapshotsFromTheFirstCard)
{
    for (std::size_t index = 3; index < kClassicElevenApplications.size(); ++index)
        launch(kClassicElevenApplications[index]);
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(classic()->displayItems().size(), 9u);
    EXPECT_EQ(HTAppSwitcherController::_totalItemsForWhichToKeepAroundSnapshots(), 7u);
    dragCards(pages()->scrollView()->frame().width());
    ASSERT_EQ(pages()->visibleItems().location, 0u);
    // Card 0 is the home card and card 1 live: snapshots for 2 to 6 only.
    EXPECT_EQ(classicSnapshotIndexes(*classic()), classicIndexesFromTo(2, 6));
    EXPECT_EQ(classic()->lastVisibleRange(), (HTAppSwitcherIndexRange{0, 2}));
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-phone", 0.5));
}

// Reachability over the classic switcher on the demo phone: two light touches on the home button
// lower it by the window's height times the offset factor.
class HTClassicSwitcherReachabilityTest : public HTClassicSwitcherShellTest {
protected:
    HTClassicSwitcherReachabilityTest() : HTClassicSwitcherShellTest("demo-phone") {}
    void SetUp() override
    {
        HTClassicSwitcherShellTest::SetUp();
        launch(kClassicMaps);
        launch(kClassicNotes);
    }
    void touchHomeButtonTwice()
    {
        HTUIBiometricEventMonitor::sharedInstance()->injectBiometricEvent(HTUIBiometricEventFingerOff);
        runUntilIdle();
        advance(0.2);
        HTUIBiometricEventMonitor::sharedInstance()->injectBiometricEvent(HTUIBiometricEventFingerOff);
        runUntilIdle();
    }
    // The slide's spring settles.
    void settle()
    {
        advance(4);
        runTransitions();
    }
    static double loweredBy() { return 667 * HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings()->yOffsetFactor(); }
    static FNPoint inBand() { return {187, 40}; }
};

// Lowered while the slide holds the workspace's events back; a tap inside the lowered switcher
// changes nothing, a tap in the band above it raises it again and counts a dismissal by touch.
TEST_F(HTClassicSwitcherReachabilityTest, LowersAndATapInTheBandRaisesIt)
{
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(classic()->mode(), HTAppSwitcherController::Presented);
    // This phone's home screen stands upright only, so the switcher never turns upside down.
    EXPECT_EQ(classic()->supportedInterfaceOrientations(),
              PWInterfaceOrientationMaskPortrait | PWInterfaceOrientationMaskLandscapeLeft | PWInterfaceOrientationMaskLandscapeRight);
    const double restingY = classic()->view()->frame().minY();
    auto maps = pages()->containerForDisplayItem(classicAppItem(kClassicMaps));
    const double restingHeight = maps->frame().height();
    touchHomeButtonTwice();
    ASSERT_TRUE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_TRUE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    settle();
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_TRUE(classic()->isLoweredForReachability());
    EXPECT_NEAR(classic()->view()->frame().minY(), restingY + loweredBy(), 0.01);
    EXPECT_NEAR(maps->frame().height(), restingHeight + 667.0 / 2, 0.01) << "the cards reach past the bottom";
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-reachability", 0.5));

    // Inside the switcher, away from the cards and the icons.
    const FNRect lowered = classicOnScreen(classic()->view());
    PWTouchInjector().tapAtPoint({lowered.minX() + 10, lowered.minY() + 10});
    // Well within the keep-alive a touch gives.
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_TRUE(classic()->isLoweredForReachability());
    EXPECT_TRUE(mainSwitcher()->isVisible());

    const auto before = AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch");
    PWTouchInjector().tapAtPoint(inBand());
    settle();
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch"), before + 1);
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_FALSE(classic()->isLoweredForReachability());
    EXPECT_NEAR(classic()->view()->frame().minY(), restingY, 0.01);
    EXPECT_NEAR(maps->frame().height(), restingHeight, 0.01);
    EXPECT_TRUE(mainSwitcher()->isVisible());
}

// A swipe down in the band opens the notification centre, and the switcher is raised after it.
TEST_F(HTClassicSwitcherReachabilityTest, ASwipeDownInTheBandOpensTheNotificationCentre)
{
    doublePressHome();
    ASSERT_TRUE(classic());
    const double restingY = classic()->view()->frame().minY();
    touchHomeButtonTwice();
    settle();
    ASSERT_TRUE(classic()->isLoweredForReachability());
    const FNPoint start = inBand();
    PWTouchInjector().perform({{0, PWTouchInjector::Action::Down, start},
                               {0.02, PWTouchInjector::Action::Move, {start.x, start.y + 40}},
                               {0.04, PWTouchInjector::Action::Move, {start.x, start.y + 120}},
                               {0.06, PWTouchInjector::Action::Up, {start.x, start.y + 160}}});
    settle();
    EXPECT_TRUE(HTNotificationCenterController::sharedInstance()->isVisible());
    EXPECT_FALSE(classic()->isLoweredForReachability());
    EXPECT_NEAR(classic()->view()->frame().minY(), restingY, 0.01);
}

// Reachability asked for while the switcher still zooms out leaves it where it is.
TEST_F(HTClassicSwitcherReachabilityTest, IgnoredWhilePresenting)
{
    HTDoublePressHomeButton();
    runUntilIdle();
    ASSERT_TRUE(classic());
    ASSERT_EQ(classic()->mode(), HTAppSwitcherController::Presenting);
    const double restingY = classic()->view()->frame().minY();
    // The reachability manager tells its observers; the switcher is one of them.
    classic()->handleReachabilityModeActivated();
    touchHomeButtonTwice();
    runTransitions();
    settle();
    EXPECT_EQ(classic()->mode(), HTAppSwitcherController::Presented);
    EXPECT_FALSE(classic()->isLoweredForReachability());
    EXPECT_DOUBLE_EQ(classic()->view()->frame().minY(), restingY);
}

// Edits naming an item or an index the switcher does not have change nothing, in the switcher
// and in each strip, and say so with NO.
TEST_F(HTClassicSwitcherShellTest, EditsOfUnlistedItemsChangeNothing)
{
    launch(kClassicMaps);
    launch(kClassicNotes);
    doublePressHome();
    ASSERT_TRUE(classic());
    const auto listed = classicCardNames(classic()->displayItems());
    ASSERT_EQ(listed, (std::vector<std::string>{"Home", kClassicNotes, kClassicMaps}));
    auto music = classicAppItem(kClassicMusic);
    std::vector<std::string> answers;
    auto note = [&](const std::string& what) { return [&answers, what](bool finished) { answers.push_back(what + (finished ? " YES" : " NO")); }; };

    FNLogCapture log;
    classic()->removeDisplayItemUpdateScrollPositionForReasonCompletion(music, true, 0, note("remove"));
    classic()->replaceDisplayItemWithDisplayItemCompletion(music, classicAppItem("com.varnel.calculator"),
                                                           [&](bool finished, const auto&, const auto&) {
                                                               answers.push_back(std::string("replace") + (finished ? " YES" : " NO"));
                                                           });
    classic()->insertDisplayItemAtIndexUpdateScrollPositionCompletion(music, 9, true, note("insert"));
    classic()->iconController()->removeItemDurationUpdateScrollPositionCompletion(music, 0.2, true, note("icon remove"));
    classic()->iconController()->replaceItemAtIndexWithNewItemDurationCompletion(9, music, 0.2, note("icon replace"));
    pages()->removeItemDurationUpdateScrollPositionCompletion(music, 0.2, true, note("page remove"));
    pages()->replaceItemAtIndexWithNewItemDurationCompletion(9, music, 0.2, note("page replace"));
    runTransitions();
    EXPECT_EQ(answers, (std::vector<std::string>{"remove NO", "replace NO", "insert NO", "icon remove NO", "icon replace NO",
                                                 "page remove NO", "page replace NO"}));
    EXPECT_EQ(log.countContaining("which the switcher does not list"), 2u);
    EXPECT_EQ(log.countContaining("Not inserting"), 1u);
    EXPECT_EQ(classicCardNames(classic()->displayItems()), listed);
    EXPECT_EQ(classicCardNames(pages()->displayItems()), listed);
    ASSERT_TRUE(classic()->iconController()->displayItems());
    EXPECT_EQ(classicCardNames(*classic()->iconController()->displayItems()), listed);
    EXPECT_EQ(pages()->currentPage(), 2u);
}

// While the switcher zooms into the card chosen its cards stay put: an edit then still goes into
// the list and still completes, with NO.
TEST_F(HTClassicSwitcherShellTest, EditsWhileZoomingAwayStillCompleteWithNo)
{
    launch(kClassicMaps);
    launch(kClassicNotes);
    doublePressHome();
    ASSERT_TRUE(classic());
    auto controller = classic();
    PWTouchInjector().tapAtPoint(classicCenterOnScreen(cardContent(kClassicMaps)));
    runUntilIdle();
    ASSERT_EQ(controller->mode(), HTAppSwitcherController::Dismissing);
    auto music = classicAppItem(kClassicMusic);
    std::vector<bool> answers;
    controller->insertDisplayItemAtIndexUpdateScrollPositionCompletion(music, 1, true, [&](bool finished) { answers.push_back(finished); });
    // The icons still fade the new one in.
    advance(0.25);
    runUntilIdle();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(classicCardNames(controller->displayItems()), (std::vector<std::string>{"Home", kClassicMusic, kClassicNotes, kClassicMaps}));
    runTransitions();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kClassicMaps));
}

// With reduce motion on the switcher neither zooms out of the card it opens from nor into the one
// chosen: it fades in over a picture of the screen already at rest, and fades out the same way
// onto the chosen card filling the screen, without scrolling to it first.
class HTClassicSwitcherReduceMotionTest : public HTClassicSwitcherShellTest {
protected:
    void SetUp() override
    {
        HTClassicSwitcherShellTest::SetUp();
        FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    }
    void TearDown() override
    {
        FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey);
        HTClassicSwitcherShellTest::TearDown();
    }
    struct Seen {
        std::shared_ptr<HTZoomableCrossfadeView> fade;
        bool fromPicture = false;
        bool holdsSwitcher = false;
        double scale = 0;
        std::size_t page = 0;
    };
    // What the switcher looks like as the fade named by the notification starts.
    static std::shared_ptr<FNObject> watch(const char* name, Seen& seen)
    {
        return FNNotificationCenter::defaultCenter()->addObserverForName(name, nullptr, nullptr, [&seen](const auto&) {
            seen.fade = classic()->crossfadeView();
            if (!seen.fade)
                return;
            auto picture = std::dynamic_pointer_cast<PWImageView>(seen.fade->startView());
            seen.fromPicture = picture && picture->image();
            seen.holdsSwitcher = seen.fade->endView() == classic()->view() && classic()->view()->superview() == seen.fade;
            seen.scale = classic()->pageView()->transform().a;
            seen.page = pages()->currentPage();
        });
    }
};

TEST_F(HTClassicSwitcherReduceMotionTest, CrossfadesInsteadOfZooming)
{
    launch(kClassicMusic);
    launch(kClassicMaps);
    launch(kClassicNotes);
    const FNRect screen = PWScreen::mainScreen()->bounds();

    Seen presenting;
    auto observation = watch(HTAppSwitcherAnimatePresentationNotification, presenting);
    doublePressHome();
    observation = nullptr;
    ASSERT_TRUE(classic());
    ASSERT_TRUE(presenting.fade);
    EXPECT_TRUE(presenting.fromPicture);
    EXPECT_TRUE(presenting.holdsSwitcher);
    EXPECT_DOUBLE_EQ(presenting.scale, 1);
    EXPECT_EQ(classic()->mode(), HTAppSwitcherController::Presented);
    // The view is back where the fade held it, whole, and the fade gone.
    EXPECT_FALSE(classic()->crossfadeView());
    EXPECT_FALSE(presenting.fade->superview());
    ASSERT_TRUE(classic()->view()->superview());
    EXPECT_DOUBLE_EQ(classic()->view()->alpha(), 1);
    EXPECT_EQ(classicOnScreen(classic()->view()), screen);
    EXPECT_DOUBLE_EQ(classic()->iconView()->alpha(), 1);
    EXPECT_NEAR(classicCenterOnScreen(cardContent(kClassicMaps)).x, screen.midX(), 1);

    Seen dismissing;
    observation = watch(HTAppSwitcherAnimateDismissalNotification, dismissing);
    const FNRect music = classicOnScreen(cardContent(kClassicMusic));
    PWTouchInjector().tapAtPoint({(music.minX() + screen.maxX()) / 2, music.midY()});
    runTransitions();
    observation = nullptr;
    ASSERT_TRUE(dismissing.fade);
    EXPECT_TRUE(dismissing.fromPicture);
    EXPECT_TRUE(dismissing.holdsSwitcher);
    EXPECT_DOUBLE_EQ(dismissing.scale, 2);
    EXPECT_EQ(dismissing.page, 2u) << "the cards scrolled before the fade";
    EXPECT_FALSE(dismissing.fade->superview());
    EXPECT_FALSE(mainSwitcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kClassicMusic));
}

// Snapshots load only while the switcher comes up or is up: its queue is held until the zoom out
// starts and held again once the switcher has gone.
TEST_F(HTClassicSwitcherShellTest, TheSnapshotQueueRunsOnlyWhileTheSwitcherIsUp)
{
    launch(kClassicMaps);
    launch(kClassicNotes);
    std::vector<bool> suspendedAsItAppears;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAppSwitcherDidAppearNotification, nullptr, nullptr,
        [&](const auto&) { suspendedAsItAppears.push_back(classic()->snapshotQueue()->isSuspended()); });
    doublePressHome();
    observation = nullptr;
    auto switcher = classic();
    ASSERT_TRUE(switcher);
    EXPECT_EQ(suspendedAsItAppears, (std::vector<bool>{true, false}));
    EXPECT_FALSE(switcher->snapshotQueue()->isSuspended());

    PWTouchInjector().tapAtPoint(classicCenterOnScreen(cardContent(kClassicMaps)));
    runTransitions();
    EXPECT_FALSE(mainSwitcher()->isVisible());
    EXPECT_EQ(switcher->mode(), HTAppSwitcherController::Idle);
    EXPECT_TRUE(switcher->snapshotQueue()->isSuspended());
}

// While one of the shell's large animations runs the cards hold still: a drag moves neither the
// strip nor a card, and both scroll again once it has ended.
TEST_F(HTClassicSwitcherShellTest, TheCardsHoldStillDuringSignificantAnimations)
{
    launch(kClassicMusic);
    launch(kClassicMaps);
    launch(kClassicNotes);
    doublePressHome();
    ASSERT_TRUE(classic());
    ASSERT_EQ(pages()->currentPage(), 2u);
    auto maps = pages()->containerForDisplayItem(classicAppItem(kClassicMaps));
    ASSERT_TRUE(maps);

    HTNoteSignificantAnimationWillBegin();
    EXPECT_FALSE(maps->isScrollEnabled());
    dragCards(-500);
    EXPECT_EQ(pages()->currentPage(), 2u);
    HTNoteSignificantAnimationDidEnd();
    EXPECT_TRUE(maps->isScrollEnabled());
    dragCards(-500);
    EXPECT_EQ(pages()->currentPage(), 3u);
}

// From an application on the tablet the home card is the classic home cell: the live home screen
// lent from its window, upright as the tablet's home screen turns by itself, over the live
// wallpaper the zoom fades in. Meanwhile the home window leaves its own place, so only the
// wallpaper lies behind the cards, and the home screen's controller leaves its window's
// controller; the window is back once the switcher has gone. Maps, sent away before, saved its
// picture as it left the screen, and its card shows that picture.
TEST_F(HTClassicSwitcherShellTest, TheHomeCardHoldsTheHomeScreenWhileTheSwitcherIsUp)
{
    launch(kClassicMaps);
    launch(kClassicNotes);
    auto homeWindow = HTUIController::sharedInstance()->window();
    ASSERT_FALSE(homeWindow->isHidden());
    const auto icons = HTIconController::sharedInstance();
    EXPECT_EQ(icons->parentViewController(), HTUIController::sharedInstance()->homeScreenViewController());
    EXPECT_EQ(icons->viewIfLoaded(), icons->contentView());
    doublePressHome();
    ASSERT_TRUE(classic());
    auto card = pages()->pageViewForDisplayItem(classic()->displayItems().front());
    ASSERT_TRUE(card);
    auto home = std::dynamic_pointer_cast<HTAppSwitcherHomePageCellView>(card->view());
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->usesSnapshots());
    EXPECT_FALSE(home->homeSnapshot());
    ASSERT_TRUE(home->homeScreenView());
    EXPECT_EQ(home->homeScreenView()->superview(), home->nonRotatedContainer());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTWallpaperEffectView>(home->wallpaperView()));
    EXPECT_DOUBLE_EQ(home->wallpaperView()->alpha(), 1);
    EXPECT_EQ(card->shadowStyle(), HTAppSwitcherPageShadowStyleNone);
    EXPECT_TRUE(homeWindow->isHidden());
    EXPECT_FALSE(icons->parentViewController());

    auto maps = std::dynamic_pointer_cast<HTAppSwitcherSnapshotView>(cardContent(kClassicMaps));
    ASSERT_TRUE(maps);
    ASSERT_TRUE(maps->snapshotContext());
    EXPECT_TRUE(maps->snapshotContext()->snapshot);
    EXPECT_FALSE(maps->solidColorBackstopView());
    dragCards(pages()->scrollView()->frame().width());
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-home-card-tablet", 0.5));

    doublePressHome();
    EXPECT_FALSE(mainSwitcher()->isVisible());
    EXPECT_FALSE(homeWindow->isHidden());
}

// The demo phone at the lowest graphics quality and without motion effects: its home card shows a
// picture of the home screen over a picture of the wallpaper, and its home screen never turns.
class HTClassicSwitcherHomePictureTest : public HTClassicSwitcherShellTest {
protected:
    HTClassicSwitcherHomePictureTest() : HTClassicSwitcherShellTest("demo-phone") {}
    void SetUp() override
    {
        HTClassicSwitcherShellTest::SetUp();
        HTUIServicesDefaults()->setObjectForKey(kHTUIGraphicsQualityLowest, kHTUIGraphicsQualityKey);
        FNUserDefaults::globalDomain()->setBoolForKey(false, kPWMotionEffectsSupportedKey);
    }
    void TearDown() override
    {
        HTUIServicesDefaults()->removeObjectForKey(kHTUIGraphicsQualityKey);
        FNUserDefaults::globalDomain()->removeObjectForKey(kPWMotionEffectsSupportedKey);
        HTClassicSwitcherShellTest::TearDown();
    }
    static std::shared_ptr<HTAppSwitcherHomePageCellView> homeCell()
    {
        auto card = pages()->pageViewForDisplayItem(classic()->displayItems().front());
        return card ? std::dynamic_pointer_cast<HTAppSwitcherHomePageCellView>(card->view()) : nullptr;
    }
};

// Opened over the home screen the card takes its picture at once and keeps it: the presentation's
// end takes no second one, and the live home screen stays out of the card until the dismissal
// starts, when the picture fades for it.
TEST_F(HTClassicSwitcherHomePictureTest, OpenedOverTheHomeScreenTheCardShowsItsPicture)
{
    ASSERT_TRUE(HTAppSwitcherController::shouldProvideHomeSnapshotIfPossible());
    launch(kClassicNotes);
    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    doublePressHome();
    ASSERT_TRUE(classic());
    auto home = homeCell();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->usesSnapshots());
    auto wallpaper = std::dynamic_pointer_cast<PWImageView>(home->wallpaperView());
    ASSERT_TRUE(wallpaper);
    EXPECT_TRUE(wallpaper->image());
    auto picture = std::dynamic_pointer_cast<PWImageView>(home->homeSnapshot());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image()->size(), PWScreen::mainScreen()->_referenceBounds().size);
    EXPECT_EQ(picture->superview(), home->possiblyRotatedContainer());
    EXPECT_EQ(home->snapshotOrientation(), 1);
    ASSERT_TRUE(home->homeScreenView());
    EXPECT_TRUE(!home->homeScreenView()->superview() || home->homeScreenView()->alpha() == 0) << "the picture stands in for it";
    const auto keys = HTWallpaperEffectSnapshotCache::sharedInstance()->mappedImageKeys();
    EXPECT_EQ(std::ranges::count_if(keys, [](const std::string& key) { return key.find("-appSwitcherHomePageCell-") != std::string::npos; }),
              1);
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-home-picture-phone", 0.5));

    const FNRect card = classicOnScreen(home);
    ASSERT_GT(card.maxX(), 0);
    PWTouchInjector().tapAtPoint({(std::max(card.minX(), 0.0) + card.maxX()) / 2, card.midY()});
    runTransitions();
    EXPECT_FALSE(mainSwitcher()->isVisible());
    EXPECT_FALSE(HTUIController::sharedInstance()->window()->isHidden());
}

// A home screen that never turns shows upright in a landscape card only by turning the card's
// contents a quarter back, and the card's wallpaper stays the portrait picture. A frame wider than
// high starts the card in landscape.
TEST_F(HTClassicSwitcherHomePictureTest, ALandscapeCardTurnsAHomeScreenThatNeverTurns)
{
    ASSERT_EQ(Hearth::sharedApplicationIfExists()->homeScreenRotationStyle(), 0);
    const FNSize portrait = PWScreen::mainScreen()->_referenceBounds().size;
    auto cell = HTAppSwitcherHomePageCellView::withFrameStatusBarCache(FNRect::make(0, 0, portrait.height, portrait.width), nullptr);
    EXPECT_EQ(cell->snapshotOrientation(), 4);
    cell->setOrientation(3);
    cell->sizeToFit();
    EXPECT_EQ(cell->bounds().size, (FNSize{portrait.height, portrait.width}));
    cell->layoutIfNeeded();
    const auto& turned = cell->possiblyRotatedContainer();
    EXPECT_EQ(turned->bounds().size, portrait);
    EXPECT_NEAR(turned->transform().b, -1, 1e-9) << "turned by minus a quarter";
    EXPECT_NEAR(turned->center().x, portrait.height / 2, 1e-9);
    EXPECT_EQ(cell->wallpaperView()->bounds().size, portrait);
    auto wallpaper = HTAppSwitcherHomePageCellView::wallpaperSnapshotForZoomFactorOrientation(1, 3);
    ASSERT_TRUE(wallpaper);
    EXPECT_EQ(wallpaper->size(), portrait);
    const auto keys = HTWallpaperEffectSnapshotCache::sharedInstance()->mappedImageKeys();
    EXPECT_TRUE(keys.contains("wallpaperEffectSnapshotCache-appSwitcherHomePageCell-1.000000-Portrait"));
    EXPECT_FALSE(keys.contains("wallpaperEffectSnapshotCache-appSwitcherHomePageCell-1.000000-Landscape"));
}

// A switcher service's card shows what its view service draws once the service answers; a
// service that offers no such view leaves its card empty and says why.
TEST_F(HTClassicSwitcherShellTest, AServiceCardShowsItsRemoteContent)
{
    auto views = HTSUIRemoteViewService::sharedInstance();
    auto drawn = std::make_shared<PWView>();
    drawn->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.6, 0.3, 1));
    views->offerViewControllerClassServing("com.example.radio", "RadioPage",
                                           [drawn](const auto& controller) { controller->setContentView(drawn); });
    launch(kClassicNotes);
    auto services = HTAppSwitcherServiceManager::sharedInstance();
    services->registerService(HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.radio", "RadioPage"));
    services->registerService(HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.silent", "Nothing"));
    runUntilIdle();
    FNLogCapture log;
    doublePressHome();
    ASSERT_TRUE(classic());
    std::shared_ptr<PWView> radio;
    std::shared_ptr<PWView> silent;
    for (const auto& item : classic()->displayItems()) {
        if (item->type() != HTDisplayItemTypeSwitcherService)
            continue;
        auto card = classic()->pageForDisplayItem(item);
        (item->displayIdentifier() == "com.example.radio" ? radio : silent) = card ? card->view() : nullptr;
    }
    ASSERT_TRUE(radio && silent);
    // The served page is a child of the page strip, its view in the card, the content over it all.
    auto strip = pages();
    ASSERT_EQ(strip->childViewControllers().size(), 1u);
    auto served = strip->childViewControllers().front();
    ASSERT_TRUE(served->isViewLoaded());
    EXPECT_EQ(served->view()->superview(), radio);
    EXPECT_EQ(served->view()->frame(), radio->bounds());
    EXPECT_EQ(drawn->superview(), served->view());
    served->view()->layoutBelowIfNeeded();
    EXPECT_EQ(drawn->frame(), radio->bounds());
    EXPECT_TRUE(silent->subviews().empty());
    EXPECT_TRUE(log.contains("Failed to load remote view service: com.example.silent. the service offers no view controller of class Nothing"));
    EXPECT_EQ(std::ranges::count(views->requests(), std::pair<std::string, std::string>{"com.example.radio", "RadioPage"}), 1);
    ASSERT_TRUE(HTRenderViewToTestImage(radio, "classic-switcher-service-card", 0.25));

    doublePressHome();
    EXPECT_FALSE(served->view()->superview()) << "the switcher's teardown lets the served page go";
    EXPECT_FALSE(served->parentViewController());
    EXPECT_TRUE(strip->childViewControllers().empty());
}
