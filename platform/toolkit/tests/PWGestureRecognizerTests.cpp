#include "toolkit/PWGestureRecognizer.h"

#include "PWTouchTestSupport.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWPinchGestureRecognizer.h"
#include "toolkit/PWRotationGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using Action = PWTouchInjector::Action;
using Step = PWTouchInjector::Step;

// Says yes or no as the test sets it, and remembers what it was asked.
struct ScriptedDelegate : PWGestureRecognizerDelegate {
    bool begin = true;
    bool receive = true;
    bool simultaneous = false;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>&,
                                             const std::shared_ptr<PWTouch>&) override
    {
        return receive;
    }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<PWGestureRecognizer>&, const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return simultaneous;
    }
};

// A shown window holding a recording view (100, 100, 100, 100) over a recording parent that
// fills the window; every action of a recognizer is logged as "name state", the time of the
// virtual clock since the start kept beside it.
class PWGestureRecognizerTest : public testing::Test {
public:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->addSubview(parent_);
        parent_->addSubview(child_);
        window_->setHidden(false);
        start_ = FNClock::current().uptime();
    }

    template <typename T>
    std::shared_ptr<T> attach(const std::shared_ptr<PWView>& view, const std::string& name)
    {
        auto recognizer = std::make_shared<T>();
        recognizer->addTargetAction(target_, [this, name](const std::shared_ptr<PWGestureRecognizer>& r) {
            log_.push_back(name + " " + PWGestureRecognizerStateName(r->state()));
            times_.push_back(std::round((FNClock::current().uptime() - start_) * 1000) / 1000);
        });
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }

    // A recognizer for the display's system gesture layer, its actions logged as "system state".
    template <typename T>
    std::shared_ptr<T> systemRecognizer()
    {
        auto recognizer = std::make_shared<T>();
        recognizer->addTargetAction(target_, [this](const std::shared_ptr<PWGestureRecognizer>& r) {
            log_.push_back(std::string("system ") + PWGestureRecognizerStateName(r->state()));
        });
        return recognizer;
    }

    FNVirtualClockScope clock_;
    std::vector<std::string> log_;
    std::vector<double> times_;
    double start_ = 0;
    std::shared_ptr<FNObject> target_ = std::make_shared<FNObject>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWRecordingTouchView> parent_ =
        std::make_shared<PWRecordingTouchView>(FNRect::make(0, 0, 320, 568), "parent", log_);
    std::shared_ptr<PWRecordingTouchView> child_ =
        std::make_shared<PWRecordingTouchView>(FNRect::make(100, 100, 100, 100), "child", log_);
    PWTouchInjector panel_;
};

} // namespace

// Touch sequences on the virtual clock and what each recognizer makes of them.
TEST_F(PWGestureRecognizerTest, RecognizersFollowTheirTouchSequences)
{
    struct Case {
        const char* what;
        std::function<void(PWGestureRecognizerTest&)> attach;
        std::vector<Step> steps;
        std::vector<std::string> actions;
    };
    const auto tap = [](unsigned taps) {
        return [taps](PWGestureRecognizerTest& t) { t.attach<PWTapGestureRecognizer>(t.child_, "tap")->setNumberOfTapsRequired(taps); };
    };
    const auto press = [](PWGestureRecognizerTest& t) { t.attach<PWLongPressGestureRecognizer>(t.child_, "press"); };
    const auto pan = [](PWGestureRecognizerTest& t) { t.attach<PWPanGestureRecognizer>(t.child_, "pan"); };
    const auto swipeUp = [](PWGestureRecognizerTest& t) {
        t.attach<PWSwipeGestureRecognizer>(t.child_, "swipe")->setDirection(PWSwipeGestureRecognizerDirectionUp);
    };
    const std::vector<Case> cases = {
        {"quick tap", tap(1), {{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}},
         {"child began 50,50", "child cancelled 50,50", "tap ended"}},
        {"tap held long", tap(1), {{0, Action::Down, {150, 150}}, {2, Action::Up, {150, 150}}},
         {"child began 50,50", "child cancelled 50,50", "tap ended"}},
        {"tap that strays", tap(1), {{0, Action::Down, {150, 150}}, {0.1, Action::Move, {162, 150}}, {0.2, Action::Up, {162, 150}}},
         {"child began 50,50", "child moved 62,50", "child ended 62,50"}},
        {"double tap", tap(2),
         {{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}, {0.3, Action::Down, {152, 150}}, {0.4, Action::Up, {152, 150}, 1}},
         {"child began 50,50", "child ended 50,50", "child began 52,50", "child cancelled 52,50", "tap ended"}},
        {"double tap too slow", tap(2),
         {{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}, {0.5, Action::Down, {150, 150}}, {0.6, Action::Up, {150, 150}, 1}},
         {"child began 50,50", "child ended 50,50", "child began 50,50", "child ended 50,50"}},
        {"two fingers on a one-finger tap", tap(1),
         {{0, Action::Down, {150, 150}}, {0, Action::Down, {160, 150}}, {0.1, Action::Up, {150, 150}, 0}, {0.1, Action::Up, {160, 150}, 1}},
         {"child began 50,50", "child began 60,50", "child ended 50,50", "child ended 60,50"}},
        {"long press held", press,
         {{0, Action::Down, {150, 150}}, {0.2, Action::Move, {155, 150}}, {0.6, Action::Move, {170, 150}}, {0.7, Action::Up, {170, 150}}},
         {"child began 50,50", "child moved 55,50", "child cancelled 55,50", "press began", "press changed", "press ended"}},
        {"long press lifted early", press, {{0, Action::Down, {150, 150}}, {0.4, Action::Up, {150, 150}}},
         {"child began 50,50", "child ended 50,50"}},
        {"long press that strays", press,
         {{0, Action::Down, {150, 150}}, {0.2, Action::Move, {150, 165}}, {0.8, Action::Up, {150, 165}}},
         {"child began 50,50", "child moved 50,65", "child ended 50,65"}},
        {"pan within the hysteresis", pan, {{0, Action::Down, {150, 150}}, {0.1, Action::Move, {155, 155}}, {0.2, Action::Up, {155, 155}}},
         {"child began 50,50", "child moved 55,55", "child ended 55,55"}},
        {"pan", pan,
         {{0, Action::Down, {150, 150}}, {0.1, Action::Move, {165, 150}}, {0.2, Action::Move, {180, 150}}, {0.3, Action::Up, {180, 150}}},
         {"child began 50,50", "child cancelled 65,50", "pan began", "pan changed", "pan ended"}},
        {"swipe up", swipeUp, {{0, Action::Down, {150, 190}}, {0.1, Action::Move, {152, 160}}, {0.2, Action::Move, {155, 130}}, {0.3, Action::Up, {155, 130}}},
         {"child began 50,90", "child moved 52,60", "child cancelled 55,30", "swipe ended"}},
        {"swipe the wrong way", swipeUp, {{0, Action::Down, {150, 110}}, {0.1, Action::Move, {150, 170}}, {0.2, Action::Up, {150, 170}}},
         {"child began 50,10", "child moved 50,70", "child ended 50,70"}},
        {"swipe too slow", swipeUp, {{0, Action::Down, {150, 190}}, {0.6, Action::Move, {150, 120}}, {0.7, Action::Up, {150, 120}}},
         {"child began 50,90", "child moved 50,20", "child ended 50,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& recognizer : std::vector(child_->gestureRecognizers()))
            child_->removeGestureRecognizer(recognizer);
        log_.clear();
        c.attach(*this);
        panel_.perform(c.steps);
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(log_, c.actions);
        // Back to possible, ready for the next sequence.
        EXPECT_EQ(child_->gestureRecognizers().front()->state(), PWGestureRecognizerState::Possible);
    }
}

// The long press begins exactly its duration after the finger went down.
TEST_F(PWGestureRecognizerTest, LongPressBeginsAfterItsDuration)
{
    attach<PWLongPressGestureRecognizer>(child_, "press")->setMinimumPressDuration(0.75);
    panel_.perform({{0, Action::Down, {150, 150}}, {2, Action::Up, {150, 150}}});
    EXPECT_EQ(times_, (std::vector<double>{0.75, 2}));
}

// A tap that must wait for a double tap to fail is recognized only once the double tap gives up;
// a double tap makes it fail instead.
TEST_F(PWGestureRecognizerTest, RequireToFailHoldsRecognitionBack)
{
    auto single = attach<PWTapGestureRecognizer>(child_, "single");
    auto twice = attach<PWTapGestureRecognizer>(child_, "double");
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);

    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}});
    EXPECT_EQ(single->state(), PWGestureRecognizerState::Possible);
    FNRunLoopTesting::advanceTimeForTesting(1);
    ASSERT_EQ(times_.size(), 1u);
    EXPECT_DOUBLE_EQ(times_[0], 0.45);

    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}, {0.2, Action::Down, {150, 150}},
                    {0.3, Action::Up, {150, 150}, 1}});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(log_.back(), "double ended");
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "single ended"), 1);
}

// A failure requirement taken back lets a held-back recognition go ahead at once.
TEST_F(PWGestureRecognizerTest, RemovedFailureRequirementReleasesTheWaitingRecognizer)
{
    auto single = attach<PWTapGestureRecognizer>(child_, "single");
    auto twice = attach<PWTapGestureRecognizer>(child_, "double");
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);
    EXPECT_TRUE(single->_requiresFailureOf(twice));

    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}});
    EXPECT_TRUE(times_.empty());
    single->removeFailureRequirement(twice);
    EXPECT_FALSE(single->_requiresFailureOf(twice));
    EXPECT_EQ(log_.back(), "single ended");
    ASSERT_EQ(times_.size(), 1u);
    EXPECT_DOUBLE_EQ(times_[0], 0.1);
}

// A recognizer still waiting on a lifted finger (a double tap's second tap) keeps neither the
// finger's window nor its views alive once their owners let go.
TEST_F(PWGestureRecognizerTest, WaitingRecognizerKeepsNoWindowAlive)
{
    auto twice = attach<PWTapGestureRecognizer>(child_, "double");
    twice->setNumberOfTapsRequired(2);
    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}});
    ASSERT_EQ(twice->state(), PWGestureRecognizer::State::Possible);

    std::weak_ptr<PWWindow> window = window_;
    std::weak_ptr<PWGestureRecognizer> recognizer = twice;
    twice.reset();
    child_.reset();
    parent_.reset();
    window_.reset();
    EXPECT_TRUE(window.expired());
    EXPECT_TRUE(recognizer.expired());
}

// A pan begins only once the fingers have moved its hysteresis, whatever it is set to.
TEST_F(PWGestureRecognizerTest, PanBeginsAfterItsHysteresis)
{
    struct Case {
        double hysteresis;
        double moved;
        bool begins;
    };
    for (const Case& c : {Case{10, 9, false}, Case{10, 10, true}, Case{60, 59, false}, Case{60, 60, true},
                          Case{0, 1, true}}) {
        log_.clear();
        auto pan = attach<PWPanGestureRecognizer>(child_, "pan");
        pan->setHysteresis(c.hysteresis);
        const int finger = panel_.touchDownAtPoint({110, 150});
        panel_.moveTouchToPoint(finger, {110 + c.moved, 150});
        EXPECT_EQ(std::count(log_.begin(), log_.end(), "pan began"), c.begins ? 1 : 0) << c.hysteresis << " " << c.moved;
        panel_.liftTouch(finger);
        child_->removeGestureRecognizer(pan);
    }
}

// The first recognizer to recognize takes the fingers: a pan on the parent beats a long press
// on the child, which fails, and the child hears its touch cancelled (before the action); a
// delegate may let both go on.
TEST_F(PWGestureRecognizerTest, FirstToRecognizeTakesTheFingers)
{
    const std::vector<Step> drag = {{0, Action::Down, {150, 150}}, {0.1, Action::Move, {170, 150}},
                                    {0.7, Action::Move, {170, 160}}, {0.8, Action::Up, {170, 160}}};
    auto press = attach<PWLongPressGestureRecognizer>(child_, "press");
    press->setAllowableMovement(100);
    attach<PWPanGestureRecognizer>(parent_, "pan");
    panel_.perform(drag);
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 70,50", "pan began", "pan changed",
                                              "pan ended"}));

    log_.clear();
    auto delegate = std::make_shared<ScriptedDelegate>();
    delegate->simultaneous = true;
    press->setDelegate(delegate);
    panel_.perform(drag);
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 70,50", "pan began", "press began",
                                              "press changed", "pan changed", "press ended", "pan ended"}));
}

// A recognizer that may not be prevented, or one that prevents nothing, shares the fingers with
// the one that recognizes first, as recognizers told to recognize together do.
TEST_F(PWGestureRecognizerTest, UnpreventedRecognizersShareTheFingers)
{
    struct UnpreventableLongPress : PWLongPressGestureRecognizer {
        bool canBePreventedByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const override { return false; }
    };
    struct HarmlessPan : PWPanGestureRecognizer {
        bool canPreventGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const override { return false; }
    };
    const std::vector<Step> drag = {{0, Action::Down, {150, 150}}, {0.1, Action::Move, {170, 150}},
                                    {0.7, Action::Move, {170, 160}}, {0.8, Action::Up, {170, 160}}};
    const std::vector<std::string> shared = {"child began 50,50", "child cancelled 70,50", "pan began", "press began",
                                             "press changed", "pan changed", "press ended", "pan ended"};
    for (const bool unpreventablePress : {true, false}) {
        log_.clear();
        std::shared_ptr<PWLongPressGestureRecognizer> press;
        std::shared_ptr<PWPanGestureRecognizer> pan;
        if (unpreventablePress) {
            press = attach<UnpreventableLongPress>(child_, "press");
            pan = attach<PWPanGestureRecognizer>(parent_, "pan");
        } else {
            press = attach<PWLongPressGestureRecognizer>(child_, "press");
            pan = attach<HarmlessPan>(parent_, "pan");
        }
        press->setAllowableMovement(100);
        panel_.perform(drag);
        EXPECT_EQ(log_, shared) << unpreventablePress;
        child_->removeGestureRecognizer(press);
        parent_->removeGestureRecognizer(pan);
    }
}

// A recognizer that does not cancel touches in its view leaves the view its moves and its lift.
TEST_F(PWGestureRecognizerTest, TouchesStayWithTheViewWhenNotCancelled)
{
    attach<PWPanGestureRecognizer>(child_, "pan")->setCancelsTouchesInView(false);
    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Move, {170, 150}}, {0.2, Action::Up, {170, 150}}});
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "pan began", "child moved 70,50", "pan ended",
                                              "child ended 70,50"}));
}

// The delegate can keep a finger from a recognizer or keep it from beginning.
TEST_F(PWGestureRecognizerTest, DelegateDecidesOnFingersAndBeginning)
{
    auto delegate = std::make_shared<ScriptedDelegate>();
    auto tap = attach<PWTapGestureRecognizer>(child_, "tap");
    tap->setDelegate(delegate);
    delegate->receive = false;
    panel_.tapAtPoint({150, 150});
    delegate->receive = true;
    delegate->begin = false;
    panel_.tapAtPoint({150, 150});
    delegate->begin = true;
    panel_.tapAtPoint({150, 150});
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "tap ended"), 1);
    EXPECT_EQ(log_.back(), "tap ended");
}

// Pans report translation from where the finger went down and the velocity of the last tenth of a second.
TEST_F(PWGestureRecognizerTest, PanTranslationAndVelocity)
{
    auto pan = attach<PWPanGestureRecognizer>(child_, "pan");
    child_->setTransform(FNAffineTransform::scale(2, 2));
    const int finger = panel_.touchDownAtPoint({150, 150});
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    panel_.moveTouchToPoint(finger, {170, 150});
    EXPECT_EQ(pan->translationInView(nullptr), (FNPoint{20, 0}));
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    panel_.moveTouchToPoint(finger, {190, 140});
    EXPECT_EQ(pan->translationInView(nullptr), (FNPoint{40, -10}));
    EXPECT_EQ(pan->translationInView(child_.get()), (FNPoint{20, -5}));
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 400, 1e-6);
    pan->setTranslationInView({0, 0}, child_.get());
    EXPECT_EQ(pan->translationInView(nullptr), (FNPoint{0, 0}));
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    EXPECT_EQ(pan->velocityInView(nullptr), (FNPoint{0, 0}));
    panel_.liftTouch(finger);
}

// A pan of one finger fails when a second comes, before it began or after; told not to fail past
// its maximum, it leaves the second finger out: the translation follows the first finger alone,
// the second one's lift ends nothing and the first one's ends the pan.
TEST_F(PWGestureRecognizerTest, FingersPastTheMaximumFailOrAreLeftOut)
{
    for (const bool fails : {true, false})
        for (const bool secondBeforeBeginning : {true, false}) {
            SCOPED_TRACE(std::string(fails ? "fails" : "leaves out") + (secondBeforeBeginning ? ", second first" : ", began first"));
            log_.clear();
            auto pan = attach<PWPanGestureRecognizer>(child_, "pan");
            pan->setMaximumNumberOfTouches(1);
            pan->setFailsPastMaxTouches(fails);
            const int first = panel_.touchDownAtPoint({110, 110});
            int second = -1;
            if (secondBeforeBeginning)
                second = panel_.touchDownAtPoint({190, 190});
            panel_.moveTouchToPoint(first, {110, 130});
            if (!secondBeforeBeginning)
                second = panel_.touchDownAtPoint({190, 190});
            panel_.moveTouchToPoint(second, {195, 195});
            panel_.moveTouchToPoint(first, {110, 150});
            const bool failed = fails && secondBeforeBeginning;
            EXPECT_EQ(std::count(log_.begin(), log_.end(), "pan began"), failed ? 0 : 1);
            if (!fails) {
                EXPECT_EQ(pan->translationInView(nullptr), (FNPoint{0, 40}));
            }
            panel_.liftTouch(second);
            if (!fails) {
                EXPECT_EQ(std::count(log_.begin(), log_.end(), "pan ended"), 0) << "the left-out finger ends nothing";
            }
            panel_.liftTouch(first);
            if (!fails) {
                EXPECT_EQ(std::count(log_.begin(), log_.end(), "pan ended"), 1);
            }
            child_->removeGestureRecognizer(pan);
        }
}

// Removing a recognizer mid-gesture cancels its gesture; switching one off does too.
TEST_F(PWGestureRecognizerTest, RemovingOrDisablingEndsTheGesture)
{
    auto pan = attach<PWPanGestureRecognizer>(child_, "pan");
    auto press = attach<PWLongPressGestureRecognizer>(parent_, "press");
    press->setAllowableMovement(1000);
    press->setDelegate([] {
        static auto both = std::make_shared<ScriptedDelegate>();
        both->simultaneous = true;
        return both;
    }());
    const int finger = panel_.touchDownAtPoint({150, 150});
    panel_.moveTouchToPoint(finger, {180, 150});
    FNRunLoopTesting::advanceTimeForTesting(0.6);
    child_->removeGestureRecognizer(pan);
    press->setEnabled(false);
    panel_.moveTouchToPoint(finger, {190, 150});
    panel_.liftTouch(finger);
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 80,50", "pan began", "press began",
                                              "pan cancelled", "press cancelled"}));
    EXPECT_EQ(pan->view(), nullptr);
}

// Asks the recognizer it is the delegate of to fail before another may recognize.
struct RequiredToFailDelegate : PWGestureRecognizerDelegate {
    std::shared_ptr<PWGestureRecognizer> waiting;
    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<PWGestureRecognizer>&, const std::shared_ptr<PWGestureRecognizer>& other) override
    {
        return other == waiting;
    }
};

// The screen's system gesture layer sees fingers ahead of the views' recognizers and takes them
// from the view; a recognizer hears only the touch types it allows; a delegate may make another
// recognizer wait for its own to fail.
TEST_F(PWGestureRecognizerTest, SystemGestureLayerComesFirst)
{
    auto system = systemRecognizer<PWPanGestureRecognizer>();
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {system});
    attach<PWPanGestureRecognizer>(child_, "pan");
    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Move, {190, 150}}, {0.2, Action::Up, {190, 150}}});
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 90,50", "system began", "system ended"}));

    log_.clear();
    system->setAllowedTouchTypes({PWTouchTypeDirect});
    const int stylus = panel_.touchDownAtPoint({150, 150}, PWTouchTypeStylus);
    panel_.moveTouchToPoint(stylus, {190, 150});
    panel_.liftTouch(stylus);
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 90,50", "pan began", "pan ended"}));

    log_.clear();
    auto blocker = std::make_shared<PWLongPressGestureRecognizer>();
    auto delegate = std::make_shared<RequiredToFailDelegate>();
    delegate->waiting = system;
    blocker->setDelegate(delegate);
    blocker->setAllowableMovement(1000);
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {blocker, system});
    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Move, {190, 150}}, {0.2, Action::Up, {190, 150}}});
    // Held back, the layer's pan loses the fingers to the view's.
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 90,50", "pan began", "pan ended"}));
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {});
}

// A view's recognizer that begins first takes no fingers from a system gesture still making up
// its mind: when the system gesture begins it cancels the view's.
TEST_F(PWGestureRecognizerTest, SystemGestureOutlastsAViewsEarlierGesture)
{
    auto system = systemRecognizer<PWLongPressGestureRecognizer>();
    system->setAllowableMovement(1000);
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {system});
    attach<PWPanGestureRecognizer>(child_, "pan");
    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Move, {190, 150}}, {0.7, Action::Move, {192, 150}},
                    {0.8, Action::Up, {192, 150}}});
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 90,50", "pan began", "pan cancelled",
                                              "system began", "system changed", "system ended"}));
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {});
}

// A finger whose window went away before it lifted still reaches the recognizers it began with:
// its lift ends the gesture it held, and the recognizer follows the next finger afresh.
TEST_F(PWGestureRecognizerTest, FingerLostWithItsWindowEndsTheGesture)
{
    auto system = systemRecognizer<PWPanGestureRecognizer>();
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {system});
    auto covering = std::make_shared<PWWindow>();
    covering->setFrame(FNRect::make(0, 0, 320, 568));
    covering->setWindowLevel(PWWindowLevelNormal + 1);
    covering->setHidden(false);
    const int first = panel_.touchDownAtPoint({150, 150});
    panel_.moveTouchToPoint(first, {190, 150});
    covering->setHidden(true);
    covering.reset();
    panel_.liftTouch(first);
    EXPECT_EQ(log_, (std::vector<std::string>{"system began", "system ended"}));

    log_.clear();
    panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Move, {190, 150}}, {0.2, Action::Up, {190, 150}}});
    EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 90,50", "system began", "system ended"}));
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {});
}

// A hand lying across two windows, moved and lifted in one event each: each window hears its
// own finger, and the system layer's gesture over the hand ends with the lift.
TEST_F(PWGestureRecognizerTest, HandAcrossWindowsReachesEachWindow)
{
    auto system = systemRecognizer<PWPanGestureRecognizer>();
    system->setCancelsTouchesInView(false);
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {system});
    auto side = std::make_shared<PWWindow>();
    side->setFrame(FNRect::make(220, 0, 100, 568));
    side->setWindowLevel(PWWindowLevelNormal + 1);
    side->addSubview(std::make_shared<PWRecordingTouchView>(FNRect::make(0, 0, 100, 568), "side", log_));
    side->setHidden(false);
    const int left = panel_.touchDownAtPoint({50, 300});
    const int right = panel_.touchDownAtPoint({250, 300});
    panel_.moveTouchesToPoints({{left, {50, 250}}, {right, {250, 250}}});
    panel_.liftTouches({left, right});
    EXPECT_EQ(log_, (std::vector<std::string>{"parent began 50,300", "side began 30,300", "system began", "parent moved 50,250",
                                              "system changed", "side moved 30,250", "parent ended 50,250", "system ended",
                                              "side ended 30,250"}));
    PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(PWScreen::kMainScreenIntegerDisplayID, {});
}

namespace {

// Two fingers on the child: where they go down, then where both are after each move; whether
// the first lifts alone before the second.
struct TwoFingerCase {
    const char* what;
    std::pair<FNPoint, FNPoint> down;
    std::vector<std::pair<FNPoint, FNPoint>> moves;
    bool firstLiftsAlone;
    std::vector<std::string> actions;
};

// A point at the angle (radians, clockwise on the screen) and distance from the child's middle.
FNPoint pwTwoFingerPolar(double angle, double distance)
{
    return {150 + distance * std::cos(angle), 150 + distance * std::sin(angle)};
}

} // namespace

// Pinches begin once the fingers' distance changed by 8 points and scale by it; rotations begin
// once the line between them turned by a tenth of a radian and count past a half turn; both end
// as either finger lifts, and fail when it lifts first. Both run on the same fingers.
TEST_F(PWGestureRecognizerTest, TwoFingersPinchAndTurn)
{
    const auto at = pwTwoFingerPolar;
    const auto pair = [&at](double angle, double distance) {
        return std::pair{at(angle + std::numbers::pi, distance), at(angle, distance)};
    };
    const std::vector<TwoFingerCase> cases = {
        {"spread", pair(0, 30), {pair(0, 40), pair(0, 50)}, false,
         {"pinch began 1.33", "pinch changed 1.67", "pinch ended 1.67"}},
        {"close", pair(0, 40), {pair(0, 30), pair(0, 20)}, true,
         {"pinch began 0.75", "pinch changed 0.50", "pinch ended 0.50"}},
        {"spread within the hysteresis", pair(0, 30), {pair(0, 33.5)}, false, {}},
        {"turn", pair(0, 30), {pair(0.05, 30), pair(0.2, 30), pair(-0.3, 30)}, false,
         {"rotation began 0.20", "rotation changed -0.30", "rotation ended -0.30"}},
        {"turn on past a half turn", pair(0, 30), {pair(1.5, 30), pair(3.0, 30), pair(4.0, 30)}, false,
         {"rotation began 1.50", "rotation changed 3.00", "rotation changed 4.00", "rotation ended 4.00"}},
        {"spread and turn", pair(0, 30), {pair(0.3, 45)}, false,
         {"pinch began 1.50", "rotation began 0.30", "pinch ended 1.50", "rotation ended 0.30"}},
        {"one finger", {at(0, 20), at(0, 20)}, {}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& recognizer : std::vector(child_->gestureRecognizers()))
            child_->removeGestureRecognizer(recognizer);
        auto both = std::make_shared<ScriptedDelegate>();
        both->simultaneous = true;
        auto pinch = std::make_shared<PWPinchGestureRecognizer>();
        auto rotation = std::make_shared<PWRotationGestureRecognizer>();
        std::vector<std::string> actions;
        const auto record = [&actions](const char* name, const std::shared_ptr<PWGestureRecognizer>& r, double value) {
            char line[64];
            std::snprintf(line, sizeof line, "%s %s %.2f", name, PWGestureRecognizerStateName(r->state()), value);
            actions.push_back(line);
        };
        pinch->addTargetAction(target_, [&](const std::shared_ptr<PWGestureRecognizer>& r) { record("pinch", r, pinch->scale()); });
        rotation->addTargetAction(target_,
                                  [&](const std::shared_ptr<PWGestureRecognizer>& r) { record("rotation", r, rotation->rotation()); });
        for (const auto& recognizer : {std::static_pointer_cast<PWGestureRecognizer>(pinch),
                                       std::static_pointer_cast<PWGestureRecognizer>(rotation)}) {
            recognizer->setDelegate(both);
            child_->addGestureRecognizer(recognizer);
        }
        log_.clear();
        const int first = panel_.touchDownAtPoint(c.down.first);
        const bool oneFinger = c.down.first == c.down.second;
        const int second = oneFinger ? 0 : panel_.touchDownAtPoint(c.down.second);
        for (const auto& [a, b] : c.moves) {
            FNRunLoopTesting::advanceTimeForTesting(0.05);
            panel_.moveTouchesToPoints({{first, a}, {second, b}});
        }
        if (c.firstLiftsAlone || oneFinger) {
            panel_.liftTouch(first);
            if (!oneFinger)
                panel_.liftTouch(second);
        } else
            panel_.liftTouches({first, second});
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(pinch->state(), PWGestureRecognizerState::Possible);
        EXPECT_EQ(rotation->state(), PWGestureRecognizerState::Possible);
    }
}

// A recognizer done with a lift stays as it ended until every recognizer has heard that lift: a
// tap asked to begin on the lift sees the press that finished with the same finger, not a reset
// one. Once the lift is handed out all of them are possible again, ready for the next finger.
TEST_F(PWGestureRecognizerTest, ResetComesAfterEveryRecognizerHeardTheLift)
{
    struct Watcher : PWGestureRecognizerDelegate {
        std::shared_ptr<PWGestureRecognizer> watched;
        std::vector<std::string> seen;
        bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>&) override
        {
            seen.push_back(PWGestureRecognizerStateName(watched->state()));
            return true;
        }
        bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
            const std::shared_ptr<PWGestureRecognizer>&, const std::shared_ptr<PWGestureRecognizer>&) override
        {
            return true;
        }
    };
    auto watcher = std::make_shared<Watcher>();
    auto press = attach<PWLongPressGestureRecognizer>(child_, "press");
    press->setMinimumPressDuration(0);
    press->setDelegate(watcher);
    auto tap = attach<PWTapGestureRecognizer>(child_, "tap");
    tap->setDelegate(watcher);
    watcher->watched = press;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        log_.clear();
        watcher->seen.clear();
        panel_.perform({{0, Action::Down, {150, 150}}, {0.1, Action::Up, {150, 150}}});
        EXPECT_EQ(log_, (std::vector<std::string>{"child began 50,50", "child cancelled 50,50", "press began", "press ended", "tap ended"}));
        // Asked for the press itself at the touch-down, then for the tap on the lift.
        EXPECT_EQ(watcher->seen, (std::vector<std::string>{"possible", "ended"}));
        EXPECT_EQ(press->state(), PWGestureRecognizerState::Possible);
        EXPECT_EQ(tap->state(), PWGestureRecognizerState::Possible);
        FNRunLoopTesting::advanceTimeForTesting(1);
    }
}
