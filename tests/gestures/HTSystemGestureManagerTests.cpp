#include "controlcenter/HTControlCenterController.h"
#include "support/HTShellTestCase.h"

#include "bulletins/HTBannerController.h"
#include "core/HTDefaults.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "gestures/HTStylusPriorityGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSystemGestureManager.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The system gestures of the demo phone's main display: which types attach to the display's
// gesture layer, which run, the log's option words and the orientation latch.
class HTSystemGestureManagerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
        // The banner target the launch made holds the dismiss-banner type and the notification
        // centre the reveal from the top edge; the tests take every type themselves.
        if (auto banners = HTBannerController::sharedInstanceIfExists())
            manager()->removeGestureRecognizer(banners->dismissSystemGestureRecognizer());
        if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
            manager()->removeGestureRecognizer(centre->showSystemGestureRecognizer());
    }
    static std::shared_ptr<HTSystemGestureManager> manager() { return HTSystemGestureManager::mainDisplayManager(); }
    static bool attached(const std::shared_ptr<PWGestureRecognizer>& recognizer)
    {
        const auto list = SHSystemGestureManager::sharedInstance()->gestureRecognizersForDisplay(SHDisplayManager::mainDisplay());
        return std::ranges::find(list, recognizer) != list.end();
    }
};

// Begins as soon as a finger goes down, follows it and ends when it lifts.
class HTFollowingRecognizer : public PWGestureRecognizer {
public:
    FNPoint lastPoint;
    int changes = 0;

protected:
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&) override
    {
        note(touches);
        setState(State::Began);
    }
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&) override
    {
        note(touches);
        setState(State::Changed);
    }
    void touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&) override { setState(State::Ended); }

private:
    void note(const PWTouchSet& touches)
    {
        auto me = std::static_pointer_cast<PWGestureRecognizer>(shared_from_this());
        lastPoint = HTSystemGestureLocationForTouchInView(me, touches.front(), nullptr);
        ++changes;
    }
};

// Per type, whether the phone attaches it: the tablet's multitasking types and the car's never.
TEST_F(HTSystemGestureManagerTest, TypesAttachedOnThePhone)
{
    struct Case {
        unsigned type;
        bool attaches;
    };
    // Type 3 is the control centre's own from the boot on.
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {4, false}, {5, false}, {6, false}, {14, false}, {15, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        auto recognizer = std::make_shared<PWGestureRecognizer>();
        manager()->addGestureRecognizerWithType(recognizer, test.type);
        EXPECT_EQ(attached(recognizer), test.attaches);
        recognizer->setState(PWGestureRecognizerState::Began);
        EXPECT_EQ(manager()->isAnyGestureRunning(), test.attaches);
        recognizer->setState(PWGestureRecognizerState::Ended);
        EXPECT_FALSE(manager()->isAnyGestureRunning());
        manager()->removeGestureRecognizer(recognizer);
        EXPECT_FALSE(attached(recognizer));
    }
}

// A second recognizer for a type is a programming error.
TEST_F(HTSystemGestureManagerTest, OneRecognizerPerType)
{
    manager()->addGestureRecognizerWithType(std::make_shared<PWGestureRecognizer>(), 1);
    EXPECT_THROW(manager()->addGestureRecognizerWithType(std::make_shared<PWGestureRecognizer>(), 1),
                 FNInternalInconsistencyException);
}

// Split screen switched off detaches its types and forgets any of them that ran; on attaches them.
TEST_F(HTSystemGestureManagerTest, SplitScreenTypesFollowTheWorkspace)
{
    std::vector<std::shared_ptr<PWGestureRecognizer>> recognizers;
    for (unsigned type = 7; type <= 12; ++type) {
        recognizers.push_back(std::make_shared<PWGestureRecognizer>());
        manager()->addGestureRecognizerWithType(recognizers.back(), type);
    }
    const bool mosaic = HTMainWorkspace::sharedInstance()->isMosaicEnabled();
    for (const auto& recognizer : recognizers)
        EXPECT_EQ(attached(recognizer), mosaic);
    auto car = std::make_shared<HTAurigaSystemGestureManager>(SHDisplayManager::mainDisplay());
    auto banner = std::make_shared<PWGestureRecognizer>();
    car->addGestureRecognizerWithType(banner, 14);
    EXPECT_TRUE(car->isTypeEnabled(14));
    auto other = std::make_shared<PWGestureRecognizer>();
    car->addGestureRecognizerWithType(other, 1);
    EXPECT_FALSE(car->isTypeEnabled(1));
}

// The logging options: "scrunch" switches its category on and adds the log's name to the stored
// options; taking it away again switches it off and removes the name.
TEST_F(HTSystemGestureManagerTest, ScrunchLoggingOption)
{
    auto gestures = HTDefaults::localDefaults()->gestureDefaults();
    gestures->setSystemGestureLoggingOptions(FNValue::array({"scrunch"}));
    auto logger = HTSystemGestureLogger::sharedInstance();
    logger->reloadFromDefaults();
    EXPECT_TRUE(logger->isCategoryEnabled("HTScrunchSystemGestureLog"));
    EXPECT_FALSE(logger->isCategoryEnabled("HTSystemGestureDetailLog"));
    EXPECT_EQ(logger->level(), 3);
    EXPECT_EQ(gestures->systemGestureLoggingOptions(), FNValue::array({"scrunch", "HTSystemGestureLog"}));
    EXPECT_EQ(logger->logPrefixForCategoryDestination("HTScrunchSystemGestureLog", 0), "scrunchSystemGesture");

    gestures->setSystemGestureLoggingOptions(FNValue::array({"HTSystemGestureLog"}));
    logger->reloadFromDefaults();
    EXPECT_FALSE(logger->isCategoryEnabled("HTScrunchSystemGestureLog"));
    EXPECT_EQ(logger->level(), -1);
    EXPECT_EQ(gestures->systemGestureLoggingOptions(), FNValue::array({}));
}

// Fingers injected on the screen reach an enabled system gesture ahead of the home screen, in
// the screen's space; once removed it hears nothing more.
TEST_F(HTSystemGestureManagerTest, InjectedFingersReachTheGestureLayer)
{
    auto recognizer = std::make_shared<HTFollowingRecognizer>();
    manager()->addGestureRecognizerWithType(recognizer, 1);
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({100, 300});
    EXPECT_TRUE(manager()->isAnyGestureRunning());
    panel.moveTouchToPoint(finger, {140, 320});
    EXPECT_EQ(recognizer->lastPoint, (FNPoint{140, 320}));
    panel.liftTouch(finger);
    EXPECT_FALSE(manager()->isAnyGestureRunning());
    EXPECT_EQ(recognizer->changes, 2);

    manager()->removeGestureRecognizer(recognizer);
    panel.tapAtPoint({100, 300});
    EXPECT_EQ(recognizer->changes, 2);
}

// While a stylus touches, the gestures kept from it do not begin; others, and all of them
// without a stylus, do. A gesture for fingers only never hears the stylus itself.
TEST_F(HTSystemGestureManagerTest, StylusHoldsBackPreventedGestures)
{
    struct Case {
        const char* name;
        bool stylusDown;
        bool prevented;
        bool begins;
    };
    const Case cases[] = {{"stylus, prevented", true, true, false},
                          {"stylus, not prevented", true, false, true},
                          {"no stylus, prevented", false, true, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto recognizer = std::make_shared<HTFollowingRecognizer>();
        PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, false);
        manager()->addGestureRecognizerWithType(recognizer, 1);
        manager()->setGesturesPreventedByStylus(std::make_shared<HTSystemGestureManager::RecognizerSet>(
            test.prevented ? HTSystemGestureManager::RecognizerSet{recognizer}
                           : HTSystemGestureManager::RecognizerSet{std::make_shared<PWGestureRecognizer>()}));
        PWTouchInjector panel;
        const int stylus = test.stylusDown ? panel.touchDownAtPoint({50, 500}, PWTouchTypeStylus) : 0;
        EXPECT_EQ(recognizer->changes, 0);
        const int finger = panel.touchDownAtPoint({200, 300});
        EXPECT_EQ(recognizer->state() == PWGestureRecognizerState::Began, test.begins);
        panel.liftTouch(finger);
        if (stylus)
            panel.liftTouch(stylus);
        manager()->removeGestureRecognizer(recognizer);
    }
}

// The stylus-priority recognizer is on the display exactly while some gesture is kept from the
// stylus; the same set object again changes nothing.
TEST_F(HTSystemGestureManagerTest, StylusPriorityRecognizerFollowsTheSet)
{
    using Set = HTSystemGestureManager::RecognizerSet;
    auto prevented = std::make_shared<const Set>(Set{std::make_shared<PWGestureRecognizer>()});
    manager()->setGesturesPreventedByStylus(prevented);
    auto stylus = manager()->stylusPriorityRecognizer();
    ASSERT_TRUE(stylus);
    EXPECT_TRUE(attached(stylus));
    EXPECT_EQ(stylus->allowedTouchTypes(), std::vector<long>{PWTouchTypeStylus});
    EXPECT_TRUE(manager()->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(stylus, *prevented->begin()));
    EXPECT_FALSE(manager()->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        stylus, std::make_shared<PWGestureRecognizer>()));
    manager()->setGesturesPreventedByStylus(prevented);
    EXPECT_EQ(manager()->stylusPriorityRecognizer(), stylus);

    manager()->setGesturesPreventedByStylus(std::make_shared<const Set>());
    EXPECT_FALSE(manager()->stylusPriorityRecognizer());
    EXPECT_FALSE(attached(stylus));
}

// What the system gestures ask of any recognizer: its state's name, a brief description and
// whether a stylus drives it.
TEST_F(HTSystemGestureManagerTest, RecognizerExtensions)
{
    struct Case {
        PWGestureRecognizerState state;
        const char* name;
    };
    const Case cases[] = {{PWGestureRecognizerState::Possible, "Possible"},
                          {PWGestureRecognizerState::Began, "Began"},
                          {PWGestureRecognizerState::Changed, "Changed"}};
    for (const Case& test : cases) {
        auto recognizer = std::make_shared<PWGestureRecognizer>();
        recognizer->setState(test.state);
        EXPECT_EQ(PWGestureRecognizer_ht_stringForState(*recognizer), test.name);
    }
    EXPECT_EQ(HTStringForGestureRecognizerState(6), nullptr);

    auto recognizer = std::make_shared<HTStylusPriorityGestureRecognizer>();
    EXPECT_EQ(PWGestureRecognizer_ht_briefDescription(*recognizer),
              FNFormat("<HTStylusPriorityGestureRecognizer: %p>", static_cast<const void*>(recognizer.get())));
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, false);
    EXPECT_EQ(recognizer->allowedTouchTypes(), (std::vector<long>{PWTouchTypeDirect, PWTouchTypeIndirect}));
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, true);
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*recognizer, true);
    EXPECT_EQ(recognizer->allowedTouchTypes(),
              (std::vector<long>{PWTouchTypeDirect, PWTouchTypeIndirect, PWTouchTypeStylus}));
}

// The latched orientation lapses 3 s after it was latched or extended, though still stored.
TEST_F(HTSystemGestureManagerTest, OrientationLatchLapses)
{
    const int active = hearth()->activeInterfaceOrientation();
    HTSwitchAppGestureLatchOrientation(3);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), 3);
    advance(2.0);
    HTSwitchAppGestureExtendLatchedOrientation();
    advance(2.9);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), 3);
    advance(0.2);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), active);
    EXPECT_TRUE(HTSwitchAppGestureHasLatchedOrientation());
    HTSwitchAppGestureLatchOrientationIfUnset(4);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), active);
    HTSwitchAppGestureClearLatchedOrientation();
    HTSwitchAppGestureLatchOrientationIfUnset(4);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), 4);
}

} // namespace

// The one-line description names the display; the debug form lists what is registered, what is
// attached and what runs, and the main display's own flag.
TEST_F(HTSystemGestureManagerTest, Descriptions)
{
    auto attachedOne = std::make_shared<HTFollowingRecognizer>();
    auto detachedOne = std::make_shared<PWGestureRecognizer>();
    // The control centre's edge gesture (type 3) is there from the boot on.
    manager()->removeGestureRecognizer(HTControlCenterController::sharedInstance()->controlCenterGestureRecognizer());
    manager()->addGestureRecognizerWithType(attachedOne, 1);
    manager()->addGestureRecognizerWithType(detachedOne, 4);
    const void* address = manager().get();
    EXPECT_EQ(manager()->description(), FNFormat("<HTMainDisplaySystemGestureManager: %p; _display = %@>", address,
                                                 SHDisplayManager::mainDisplay()->name()));
    const std::string expected =
        FNFormat("<HTMainDisplaySystemGestureManager: %p; _display = %@> {\n"
                 "\t_recognizingGestures = ();\n"
                 "\t_typeToGesture = {\n\t\t1 = %@;\n\t\t4 = %@;\n\t};\n"
                 "\t_typeToState = {\n\t\t1 = 1;\n\t};\n"
                 "\t_multitaskingGesturesEnabled = NO;\n"
                 "}",
                 address, SHDisplayManager::mainDisplay()->name(), attachedOne->description(), detachedOne->description());
    EXPECT_EQ(manager()->debugDescription(), expected);

    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({100, 300});
    EXPECT_NE(manager()->debugDescription().find(FNFormat("\t_recognizingGestures = (\n\t\t%@;\n\t);", attachedOne->description())),
              std::string::npos)
        << manager()->debugDescription();
    panel.liftTouch(finger);
}
