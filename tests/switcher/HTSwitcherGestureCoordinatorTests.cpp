#include "workspace/HTUnlockedShellTestCase.h"

#include "aggregation/AGClient.h"
#include "core/HTDefaults.h"
#include "core/HTUIController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNHoldRegistry.h"
#include "gestures/HTSwitcherForcePressSystemGestureRecognizer.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "switcher/HTMainSwitcherGestureCoordinator.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherForcePressSystemGestureTransaction.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWHapticFeedbackEngine.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using State = PWGestureRecognizerState;

// How often a usage counter was counted (a set one: its value).
std::size_t calls(const std::string& key)
{
    return static_cast<std::size_t>(AGClientValueForScalarKey(key));
}

bool holds(const std::string& reason)
{
    return FNHoldRegistry::describe(FNHoldRegistry::holds()).find(reason) != std::string::npos;
}

std::string slideKey(const std::string& suffix)
{
    return "com.varnel.multitasking.systemgesture." + suffix;
}

// The unlocked demo tablet with an application in front.
class HTSwitcherSlideUpTest : public HTUnlockedShellTestCase {
protected:
    HTSwitcherSlideUpTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
    }
    static bool showing() { return HTUIController::sharedInstance()->isAppSwitcherShowing(); }
    // Four fingers slid up by the step at every move, then back down for the further moves, and
    // lifted; after each move the hook sees the recognizer.
    void slideUp(double step, int moves, const std::function<void(const HTTouchTemplateGestureRecognizer&, int)>& afterMove,
                 int movesBack = 0)
    {
        auto recognizer = HTUIController::sharedInstance()->switcherSlideUpGestureRecognizer();
        const std::vector<FNPoint> hand = {{300, 700}, {400, 690}, {500, 690}, {600, 700}};
        PWTouchInjector panel;
        std::vector<int> fingers;
        for (FNPoint point : hand)
            fingers.push_back(panel.touchDownAtPoint(point));
        for (int move = 1; move <= moves + movesBack; ++move) {
            advance(0.016);
            const int travelled = move <= moves ? move : 2 * moves - move;
            for (std::size_t i = 0; i < fingers.size(); ++i)
                panel.moveTouchesToPoints({{fingers[i], {hand[i].x, hand[i].y - step * travelled}}});
            afterMove(*recognizer, move);
        }
        panel.liftTouches(fingers);
        runTransitions();
    }
};

// The slide-up shows the switcher once, as it reaches -1, and the end adds nothing more; the
// orientation is held from begin to end, and the counters name the showing family.
TEST_F(HTSwitcherSlideUpTest, ShowsOnceAtMinusOne)
{
    std::vector<float> percentages;
    bool lockedWhileMoving = false;
    slideUp(2, 10, [&](const HTTouchTemplateGestureRecognizer& recognizer, int) {
        percentages.push_back(recognizer.cumulativePercentage());
        lockedWhileMoving = lockedWhileMoving || holds("HTOrientationLockForSwitcherGesture");
        runUntilIdle();
    });
    ASSERT_FALSE(percentages.empty());
    EXPECT_FLOAT_EQ(percentages.back(), -1);
    EXPECT_TRUE(lockedWhileMoving);
    EXPECT_FALSE(holds("HTOrientationLockForSwitcherGesture"));
    EXPECT_TRUE(showing());
    EXPECT_EQ(calls(slideKey("ShowSwitcher.began")), 1u);
    EXPECT_EQ(calls(slideKey("ShowSwitcher.ended")), 1u);
    EXPECT_EQ(calls(slideKey("ShowSwitcher.completion.forwardtoend")), 1u);
    EXPECT_EQ(calls(slideKey("HideSwitcher.began")), 0u);
    HTRenderScreenToTestImage("switcher-slide-up-shown", 0.25);
}

// A slide that stops short of -1 shows nothing while it moves; at the end it shows the switcher
// only when its projection completes forward (lifted moving up), not after it fell back.
TEST_F(HTSwitcherSlideUpTest, ShortSlideShowsOnlyWithAForwardEnd)
{
    struct Case {
        const char* name;
        int movesBack;
        bool shown;
    };
    const Case cases[] = {{"fell back, then lifted", 5, false}, {"lifted moving up", 0, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bool shownWhileMoving = false;
        float furthest = 0;
        slideUp(0.9, 16, [&](const HTTouchTemplateGestureRecognizer& recognizer, int) {
            furthest = std::min(furthest, recognizer.cumulativePercentage());
            runUntilIdle();
            shownWhileMoving = shownWhileMoving || showing();
        }, test.movesBack);
        EXPECT_GT(furthest, -1);
        EXPECT_LT(furthest, -0.5);
        EXPECT_FALSE(shownWhileMoving);
        EXPECT_EQ(showing(), test.shown);
    }
}

// The coordinator goes with its shell: once a slide-up has shown the switcher, a restarted shell
// frees the old switcher (and what it holds of the old shell's scenes).
TEST_F(HTSwitcherSlideUpTest, TheOldSwitcherGoesWithItsShell)
{
    slideUp(2, 10, [&](const HTTouchTemplateGestureRecognizer&, int) { runUntilIdle(); });
    ASSERT_TRUE(showing());
    std::weak_ptr<HTMainSwitcherViewController> oldSwitcher = HTMainSwitcherViewController::sharedInstance();
    reboot();
    EXPECT_TRUE(oldSwitcher.expired());
}

// A cancelled slide shows nothing, counts itself and a completion of its family, and lets the
// orientation go.
TEST_F(HTSwitcherSlideUpTest, CancelledCountsAndUnlocks)
{
    slideUp(0.9, 16, [&](const HTTouchTemplateGestureRecognizer& recognizer, int move) {
        if (move == 8 && recognizer.state() == State::Changed)
            const_cast<HTTouchTemplateGestureRecognizer&>(recognizer).setState(State::Cancelled);
        runUntilIdle();
    });
    EXPECT_FALSE(showing());
    EXPECT_EQ(calls(slideKey("ShowSwitcher.cancelled")), 1u);
    EXPECT_EQ(calls(slideKey("ShowSwitcher.completion.backwardtostart")), 1u);
    EXPECT_FALSE(holds("HTOrientationLockForSwitcherGesture"));
}

// While the switcher shows a slide-up never begins: the refusal is logged with its reason and the
// switcher stays until a press of the home button takes it away, back to the application.
TEST_F(HTSwitcherSlideUpTest, RefusedWhileTheSwitcherShowsUntilHomeHidesIt)
{
    HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(FNValue::array({"appSwitcher"}));
    HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
    slideUp(2, 10, [&](const HTTouchTemplateGestureRecognizer&, int) { runUntilIdle(); });
    ASSERT_TRUE(showing());
    constexpr const char* kLog = "/Library/Logs/Hearth/HTSystemGestureLog.log";
    const std::size_t before = device_.read(kLog).size();
    bool began = false;
    slideUp(2, 10, [&](const HTTouchTemplateGestureRecognizer& recognizer, int) {
        began = began || recognizer.state() == State::Began || recognizer.state() == State::Changed;
        runUntilIdle();
    });
    EXPECT_FALSE(began);
    EXPECT_TRUE(showing());
    EXPECT_EQ(calls(slideKey("HideSwitcher.began")), 0u);
    EXPECT_EQ(calls(slideKey("ShowSwitcher.began")), 1u);
    const std::string written = device_.read(kLog).substr(before);
    EXPECT_NE(written.find("Not allowing the app switcher gesture because switcher is showing"), std::string::npos) << written;

    HTClickHomeButton();
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_FALSE(showing());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
}

// The force press on the demo tablet (a panel that feels force) over the first of some
// applications launched in turn.
class HTSwitcherForcePressTransactionTest : public HTUnlockedShellTestCase {
protected:
    HTSwitcherForcePressTransactionTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        DQSetAnswerForTesting("touch-force", FNValue(true));
        HTUnlockedShellTestCase::SetUp();
    }
    static std::shared_ptr<HTSwitcherForcePressSystemGestureTransaction> transaction()
    {
        return HTMainSwitcherGestureCoordinator::sharedInstance()->switcherForcePressTransaction();
    }
    static std::size_t haptics(int kind)
    {
        const auto& all = PWHapticFeedbackEngine::sharedInstance()->actuatedFeedbacks();
        return static_cast<std::size_t>(std::ranges::count(all, kind));
    }
    static std::string front()
    {
        auto application = HTWorkspacePrimaryApplication();
        return application ? application->bundleIdentifier() : std::string("home");
    }
    static bool showing() { return HTUIController::sharedInstance()->isAppSwitcherShowing(); }
    static std::string outcome(const char* name)
    {
        return std::string("com.varnel.hearth.multitasking.systemgesture.KnollShowSwitcher.") + name;
    }
    bool mirrored = false;
    struct Press {
        double force = 0.6;           // share of the panel's maximum at the press
        std::vector<double> travel;   // x of the finger at each move after the press
        double restBeforeLift = 0.3;  // seconds held still before lifting
    };
    // A finger pressed at the left edge, moved along, and lifted; the transaction's state after each move.
    void press(const Press& gesture, const std::function<void(int)>& afterMove = [](int) {},
               const std::function<void()>& afterLift = [] {})
    {
        PWTouchInjector panel;
        // A right-to-left layout takes the press at the right edge and travel towards the left.
        const double width = PWScreen::mainScreen()->bounds().size.width;
        auto x = [&](double leading) { return mirrored ? width - leading : leading; };
        const int finger = panel.touchDownAtPoint({x(10), 500});
        panel.pressTouchWithForce(finger, PWTouch::maximumPossibleForce() * gesture.force);
        runUntilIdle();
        for (std::size_t i = 0; i < gesture.travel.size(); ++i) {
            advance(0.016);
            panel.moveTouchToPoint(finger, {x(gesture.travel[i]), 500});
            runUntilIdle();
            afterMove(static_cast<int>(i));
        }
        advance(gesture.restBeforeLift);
        panel.liftTouch(finger);
        afterLift();
        runTransitions();
        advance(2);
        runTransitions();
    }
};

// A full press pops into the switcher at once with the firm haptic after the light one; the
// finger's later moves count for nothing and the switcher stays.
TEST_F(HTSwitcherForcePressTransactionTest, FullPressPops)
{
    launch(kNotes);
    const auto light = haptics(0);
    const auto firm = haptics(1);
    press({1.0, {300, 500}, 0.3}, [](int) { EXPECT_TRUE(!transaction() || transaction()->didPop()); });
    EXPECT_EQ(haptics(0), light + 1);
    EXPECT_EQ(haptics(1), firm + 1);
    EXPECT_TRUE(showing());
    EXPECT_EQ(calls(outcome("completion.appswitcher")), 1u);
    EXPECT_FALSE(transaction()) << "forgotten once complete";
    EXPECT_FALSE(holds("HTOrientationLockForSwitcherPresentation"));
}

// With two cards (home and one application) travel never pans the cards; a release after a
// travel of at most a tenth of the width goes back to the application.
TEST_F(HTSwitcherForcePressTransactionTest, TwoCardsNoPanAndShortTravelCancels)
{
    launch(kNotes);
    bool canPan = true;
    float translation = 1;
    press({0.6, {40, 60}, 0.3}, [&](int) {
        if (auto running = transaction()) {
            canPan = running->canPan();
            translation = running->currentTransitionParameters().initialItemTranslation;
        }
    });
    EXPECT_FALSE(canPan);
    EXPECT_LE(translation, 0.1f);
    EXPECT_FALSE(showing());
    EXPECT_EQ(front(), kNotes);
    EXPECT_EQ(calls(outcome("cancelled")), 1u);
    EXPECT_FALSE(holds("HTOrientationLockForSwitcherPresentation"));
}

// With three cards, travel past 80 % of the width bumps the cards (dimming 0.1, progress scaled
// by 0.7), back below un-bumps them, past again and released goes on to the next card.
TEST_F(HTSwitcherForcePressTransactionTest, LongTravelGoesToTheNextCard)
{
    launch(kMaps);
    launch(kNotes);
    std::vector<bool> bumped;
    press({0.6, {200, 400, 900, 600, 900}, 0.3}, [&](int) {
        if (auto running = transaction())
            bumped.push_back(running->didBump());
    });
    ASSERT_EQ(bumped.size(), 5u);
    EXPECT_EQ(bumped, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_FALSE(showing());
    EXPECT_EQ(front(), kMaps);
    EXPECT_EQ(calls(outcome("completion.previousapp")), 1u);
    HTRenderScreenToTestImage("switcher-force-press-next-card", 0.25);
}

// A travel past the tenth, released still, keeps the switcher.
TEST_F(HTSwitcherForcePressTransactionTest, MiddleTravelKeepsTheSwitcher)
{
    launch(kMaps);
    launch(kNotes);
    press({0.6, {150, 300, 400}, 0.3});
    EXPECT_TRUE(showing());
    EXPECT_EQ(calls(outcome("completion.appswitcher")), 1u);
    HTRenderScreenToTestImage("switcher-force-press-kept", 0.25);
}

// The finger's speed at the lift carries into the spring that settles the kept switcher: let go
// moving, the cards come to rest sooner than let go still from the same place.
TEST_F(HTSwitcherForcePressTransactionTest, TheFingersSpeedCarriesIntoTheSettlingSpring)
{
    launch(kMaps);
    launch(kNotes);
    // Milliseconds from the lift until the transaction is done: the finger moves on at 3,750
    // points a second and lifts as it moves, or rests a moment first.
    const auto settleAfterLift = [&](double restBeforeLift) {
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({10, 500});
        panel.pressTouchWithForce(finger, PWTouch::maximumPossibleForce() * 0.6);
        runUntilIdle();
        for (double x = 100; x <= 700; x += 60) {
            advance(0.016);
            panel.moveTouchToPoint(finger, {x, 500});
            runUntilIdle();
        }
        advance(restBeforeLift);
        runUntilIdle();
        panel.liftTouch(finger);
        int milliseconds = 0;
        for (; transaction() && milliseconds < 2000; ++milliseconds) {
            advance(0.001);
            runUntilIdle();
        }
        EXPECT_TRUE(showing()) << restBeforeLift;
        // Out of the switcher and back into the application for the next try.
        HTClickHomeButton();
        runTransitions();
        advance(2);
        runTransitions();
        launch(kNotes);
        return milliseconds;
    };
    const int still = settleAfterLift(0.5);
    const int thrown = settleAfterLift(0);
    EXPECT_LT(thrown, still - 5);
    EXPECT_EQ(calls(outcome("completion.previousapp")), 0u) << "a throw too slow to carry past the end";
}

// With reduce motion on, a kept switcher cross-fades from a picture of the screen laid over the
// layout, which goes once faded.
TEST_F(HTSwitcherForcePressTransactionTest, ReduceMotionCrossFades)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    launch(kMaps);
    launch(kNotes);
    auto layoutView = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->view();
    auto topImage = [&] {
        const auto& subviews = layoutView->subviews();
        return subviews.empty() ? nullptr : std::dynamic_pointer_cast<PWImageView>(subviews.back());
    };
    std::shared_ptr<PWImageView> picture;
    press({0.6, {150, 300, 400}, 0.3}, [](int) {}, [&] {
        picture = topImage();
    });
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->superview()) << "removed once faded";
    EXPECT_TRUE(showing());
    FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey);
}

// The force press in a right-to-left layout: the recognizer watches the right edge, and the
// same travels measured from there bump and go to the next card, or cancel, as on the left.
class HTSwitcherForcePressRightToLeftTest : public HTSwitcherForcePressTransactionTest {
protected:
    void SetUp() override
    {
        PWApplication::setUserInterfaceLayoutDirection(1);
        HTSwitcherForcePressTransactionTest::SetUp();
        mirrored = true;
    }
};

TEST_F(HTSwitcherForcePressRightToLeftTest, MirroredTravelBumpsGoesOnAndCancels)
{
    launch(kMaps);
    launch(kNotes);
    std::vector<bool> bumped;
    press({0.6, {200, 400, 900, 600, 900}, 0.3}, [&](int) {
        if (auto running = transaction())
            bumped.push_back(running->didBump());
    });
    EXPECT_EQ(bumped, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_FALSE(showing());
    EXPECT_EQ(front(), kMaps);
    EXPECT_EQ(calls(outcome("completion.previousapp")), 1u);

    float translation = 1;
    press({0.6, {40, 60}, 0.3}, [&](int) {
        if (auto running = transaction())
            translation = running->currentTransitionParameters().initialItemTranslation;
    });
    EXPECT_LE(translation, 0.1f) << "travel from the right edge counts as forward";
    EXPECT_FALSE(showing());
    EXPECT_EQ(calls(outcome("cancelled")), 1u);
}

} // namespace
