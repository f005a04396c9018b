#include "switcher/HTSwitcherShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "core/HTDefaults.h"
#include "core/HTUIController.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLogCaptureLines.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTMinimumViableSwitcherTableViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kShellNotes = "com.varnel.notes";
constexpr const char* kShellMaps = "com.varnel.Maps";

std::vector<std::string> cardIdentifiers(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->isHomeScreenDisplayItem() ? std::string("Home") : item->displayIdentifier());
    return names;
}

std::shared_ptr<HTDisplayItem> shellApp(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

} // namespace

// The main switcher on the booted phone with its default deck, entered and left as its user does:
// the home button, a finger.
class HTMainSwitcherShellTest : public HTSwitcherShellTestCase {
protected:
    // Scene hosting is keyed by the app view that asks, which a new layout makes anew.
    static std::vector<FNHold> steadyHolds()
    {
        auto holds = FNHoldRegistry::holds();
        for (auto& hold : holds)
            if (hold.kind == "scene hosting requested")
                hold.reason.clear();
        return holds;
    }
};

// Two applications launched, a double press shows their cards most recent first after the home
// card, and a tap on a card brings that application back.
TEST_F(HTMainSwitcherShellTest, DoublePressShowsRecentsAndATapLaunchesTheCard)
{
    launch(kShellNotes);
    launch(kShellMaps);
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kShellMaps));

    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    ASSERT_TRUE(deck());
    EXPECT_EQ(cardIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kShellMaps, kShellNotes}));
    ASSERT_TRUE(switcher()->_returnToDisplayItem());
    EXPECT_EQ(switcher()->_returnToDisplayItem()->displayIdentifier(), kShellMaps);
    ASSERT_TRUE(switcher()->_initialDisplayItem());
    EXPECT_EQ(switcher()->_initialDisplayItem()->displayIdentifier(), kShellMaps);
    EXPECT_FALSE(deck()->isTransitioning()) << "the presentation has ended";
    auto screen = HTRenderScreenToTestImage("switcher-two-recents", 1);
    ASSERT_TRUE(screen);

    auto notesCard = deck()->itemContainerForDisplayItem(shellApp(kShellNotes));
    ASSERT_TRUE(notesCard);
    ASSERT_TRUE(notesCard->window());
    HTTapAndWaitAtPoint(screenPointOf(notesCard, 0.25, 0.5));
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kShellNotes));
    EXPECT_EQ(switcher()->_contentViewController(), nullptr);
    EXPECT_EQ(cardIdentifiers(HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems()),
              (std::vector<std::string>{kShellNotes, kShellMaps}));
}

// What an appearance takes (status bar, resigned scenes, orientation and icon rotation, keyboard)
// the switcher's reuse gives back, every bit of it.
TEST_F(HTMainSwitcherShellTest, ReuseReturnsAllAppearanceTook)
{
    launch(kShellNotes);
    const auto before = steadyHolds();
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(switcher()->_isShowing());
    const auto during = FNHoldRegistry::holds();
    EXPECT_NE(during, before) << FNHoldRegistry::describe(during);
    const std::string held = FNHoldRegistry::describe(during);
    EXPECT_NE(held.find("HTOrientationLockForSwitcher"), std::string::npos) << held;
    EXPECT_NE(held.find("switcher appearing"), std::string::npos) << held;

    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    EXPECT_FALSE(switcher()->_isShowing());
    EXPECT_EQ(steadyHolds(), before) << FNHoldRegistry::describe(FNHoldRegistry::holds());
    EXPECT_EQ(switcher()->_displayItems().size(), 0u);
    EXPECT_EQ(switcher()->_returnToDisplayItem(), nullptr);
    EXPECT_EQ(switcher()->_initialLayoutState(), nullptr);
}

// A new switcher style is taken as it is set, and shows from the next appearance on: the cards
// already shown stay as they are.
TEST_F(HTMainSwitcherShellTest, NewStyleShowsFromTheNextAppearance)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
    const std::pair<int, std::string> styles[] = {
        {0, "HTAppSwitcherController"},
        {2, "HTMinimumViableSwitcherTableViewController"},
        {1, "HTDeckSwitcherViewController"},
    };
    for (const auto& [style, className] : styles) {
        settings->setSwitcherStyle(style);
        EXPECT_EQ(switcher()->_contentViewControllerClass(), className) << style;
    }
    launch(kShellNotes);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    settings->setSwitcherStyle(2);
    EXPECT_TRUE(deck()) << "the cards shown stay the deck's";
    EXPECT_FALSE(std::dynamic_pointer_cast<HTMinimumViableSwitcherTableViewController>(switcher()->_contentViewController()));
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTMinimumViableSwitcherTableViewController>(switcher()->_contentViewController()));
    doublePressHome();
    EXPECT_FALSE(switcher()->isVisible());
}

// Where the switcher defaults let the shell be killed, a finger throwing the home card away
// restarts it; elsewhere the home card stays where it is.
TEST_F(HTMainSwitcherShellTest, ThrowingTheHomeCardAwayRestartsTheShellOnlyWhereKillable)
{
    for (const bool killable : {false, true}) {
        SCOPED_TRACE(killable ? "killable" : "not killable");
        HTDefaults::localDefaults()->appSwitcherDefaults()->setHearthKillable(killable);
        launch(kShellNotes);
        doublePressHome();
        ASSERT_TRUE(switcher()->isVisible());
        ASSERT_TRUE(deck());
        // The home card lies at the trailing side, beyond the application left: the deck is moved
        // on to it first.
        const FNRect screen = PWScreen::mainScreen()->bounds();
        drag({screen.width() * 0.8, screen.height() * 0.5}, {-screen.width() * 0.6, 0});
        auto homeCard = deck()->itemContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem());
        ASSERT_TRUE(homeCard && homeCard->window());
        const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
        swipeUp(screenPointOf(homeCard, 0.2, 0.6), 400);
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        if (!killable) {
            EXPECT_EQ(requests.size(), before);
            EXPECT_EQ(cardIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kShellNotes}));
            doublePressHome();
            ASSERT_FALSE(switcher()->isVisible());
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::ExitAndRelaunch);
        EXPECT_EQ(requests.back().value, 1);
        EXPECT_EQ(SHSystemService::sharedInstance()->exitStatus(), kSHExitStatusRelaunch);
        ASSERT_TRUE(deck());
        EXPECT_EQ(cardIdentifiers(deck()->displayItems()), (std::vector<std::string>{kShellNotes}));
    }
}

namespace {

// A moment of the switcher's opening by two presses of home, on a device.
struct HTHomeAsTheSwitcherOpensCase {
    const char* name;
    const char* device;
    // Whether the presses come as an application launches, so that the switcher's opening waits
    // in the workspace's queue behind the launch.
    bool behindALaunch;
    // How long after the second press the single one comes down.
    double after;
};

void PrintTo(const HTHomeAsTheSwitcherOpensCase& moment, std::ostream* out)
{
    *out << moment.name << " (" << moment.device << ")";
}

} // namespace

class HTHomeAsTheSwitcherOpensShellTest : public HTSwitcherShellTestCase,
                                          public testing::WithParamInterface<HTHomeAsTheSwitcherOpensCase> {
protected:
    HTHomeAsTheSwitcherOpensShellTest() : HTSwitcherShellTestCase(GetParam().device) {}
};

// A single home press at any moment of the switcher's opening closes it back to the application
// it opened over, and the press is not taken for a way home as well.
TEST_P(HTHomeAsTheSwitcherOpensShellTest, ClosesItBackToTheApplication)
{
    const auto& moment = GetParam();
    launch(kShellNotes);
    std::string over = kShellNotes;
    if (moment.behindALaunch) {
        requestApplication(kShellMaps);
        over = kShellMaps;
    }
    HTDoublePressHomeButton();
    for (double waited = 0; waited + 1e-9 < moment.after; waited += 0.05) {
        advance(0.05);
        runUntilIdle();
    }
    // The moment is the one named.
    if (moment.behindALaunch) {
        ASSERT_FALSE(switcher()->isVisible());
        ASSERT_FALSE(SHWorkspaceEventQueue::sharedInstance()->pendingEvents().empty()) << "the switcher's opening waits";
    } else {
        ASSERT_TRUE(switcher()->isVisible());
        ASSERT_TRUE(deck());
        ASSERT_EQ(deck()->isTransitioning(), moment.after < 0.5) << "the presentation runs for less than half a second";
    }
    const std::size_t logAtPress = FNLogCaptureLineCount(log_);
    HTClickHomeButton();
    advance(0.5);
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(switcher()->_contentViewController(), nullptr);
    const auto front = HTWorkspaceCurrentApplication();
    EXPECT_EQ(front ? front->bundleIdentifier() : std::string("no application"), over);
    const auto lines = FNLogCaptureLinesFrom(log_, logAtPress);
    for (const std::string wayHome : {"Executing workspace event ActivateHearth", "Executing workspace event HandleMenuButton"})
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(wayHome) != std::string::npos; }))
            << wayHome;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HTHomeAsTheSwitcherOpensShellTest,
    testing::Values(HTHomeAsTheSwitcherOpensCase{"PhoneAsItsOpeningWaits", "demo-phone", true, 0},
                    HTHomeAsTheSwitcherOpensCase{"PhoneAsItsOpeningStillWaits", "demo-phone", true, 0.3},
                    HTHomeAsTheSwitcherOpensCase{"PhoneAsItBeginsToShow", "demo-phone", false, 0},
                    HTHomeAsTheSwitcherOpensCase{"PhoneHalfWayIn", "demo-phone", false, 0.2},
                    HTHomeAsTheSwitcherOpensCase{"PhoneOnceItIsIn", "demo-phone", false, 0.6},
                    HTHomeAsTheSwitcherOpensCase{"TabletAsItsOpeningWaits", "demo-tablet", true, 0},
                    HTHomeAsTheSwitcherOpensCase{"TabletAsItBeginsToShow", "demo-tablet", false, 0},
                    HTHomeAsTheSwitcherOpensCase{"TabletHalfWayIn", "demo-tablet", false, 0.2},
                    HTHomeAsTheSwitcherOpensCase{"TabletOnceItIsIn", "demo-tablet", false, 0.6}),
    [](const auto& info) { return std::string(info.param.name); });
