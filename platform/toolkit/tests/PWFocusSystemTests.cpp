#include "toolkit/PWFocusSystem.h"

#include "compositing/LYLayer.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSParamName.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWPressInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A view that holds focus only when told to, and records what it hears.
class RecordingView : public PWView, public PWFocusEnvironment {
public:
    explicit RecordingView(const FNRect& frame, bool focusable) : PWView(frame), focusable_(focusable) {}

    bool canBecomeFocused() const override { return focusable_; }
    std::shared_ptr<PWView> preferredFocusedView() override { return preferred_.lock(); }
    void didUpdateFocusInContext(const PWFocusUpdateContext& context) override
    {
        heard.push_back(context.nextFocusedView().get() == this ? "gained" : (context.previouslyFocusedView().get() == this ? "lost" : "around"));
    }
    bool focusedViewSelected() override
    {
        ++selections;
        return true;
    }

    std::weak_ptr<PWView> preferred_;
    std::vector<std::string> heard;
    int selections = 0;

private:
    bool focusable_;
};

// A page of controls in a window of an 800 x 480 screen: a row of three buttons above a fourth
// on the left, and a fifth a screenful to the right (off the screen).
class PWFocusSystemTest : public testing::Test {
protected:
    void SetUp() override { build(2); }

    void build(std::int64_t interactionModels)
    {
        screen_ = std::make_shared<PWScreen>("car", FNRect::make(0, 0, 800, 480), 1.0, 0.0, 9);
        screen_->_setCapabilities(FNValue::dictionary({{_PWScreenCapabilityInteractionModelsKey, interactionModels}}));
        window_ = std::make_shared<PWWindow>(screen_);
        controller_ = std::make_shared<PWViewController>();
        page_ = std::make_shared<RecordingView>(FNRect::make(0, 0, 1600, 480), false);
        controller_->setView(page_);
        window_->setRootViewController(controller_);
        buttons_.clear();
        for (const FNRect& frame : {FNRect::make(40, 40, 100, 60), FNRect::make(200, 40, 100, 60), FNRect::make(360, 40, 100, 60),
                                    FNRect::make(40, 200, 100, 60), FNRect::make(840, 40, 100, 60)}) {
            auto button = std::make_shared<PWButton>(frame);
            button->addTargetActionForControlEvents(
                button, [this, index = buttons_.size()](const auto&) { pressed_.push_back(index); }, PWControlEventTouchUpInside);
            page_->addSubview(button);
            buttons_.push_back(button);
        }
        window_->setHidden(false);
        focus_ = PWFocusSystem::focusSystemForScreen(screen_);
    }

    void takeFocus()
    {
        focus_->setFocusWindow(window_);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    long focusedIndex() const
    {
        auto focused = focus_->focusedView();
        for (std::size_t index = 0; index < buttons_.size(); ++index)
            if (focused == buttons_[index])
                return long(index);
        return focused ? 99 : -1;
    }

    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<PWWindow> window_;
    std::shared_ptr<PWViewController> controller_;
    std::shared_ptr<RecordingView> page_;
    std::vector<std::shared_ptr<PWButton>> buttons_;
    std::vector<std::size_t> pressed_;
    std::shared_ptr<PWFocusSystem> focus_;
};

} // namespace

// A window given the focus focuses its first control on the next turn, with a ring, and the
// environment around it hears of it; the ring goes with the focus.
TEST_F(PWFocusSystemTest, FocusWindowFocusesItsFirstControl)
{
    focus_->setFocusWindow(window_);
    EXPECT_EQ(focusedIndex(), -1) << "the update waits for the next turn";
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(focusedIndex(), 0);
    EXPECT_EQ(buttons_[0]->layer()->borderWidth(), 3);
    EXPECT_EQ(page_->heard, std::vector<std::string>{"around"});

    focus_->setFocusWindow(nullptr);
    EXPECT_EQ(focusedIndex(), -1);
    EXPECT_EQ(buttons_[0]->layer()->borderWidth(), 0);
}

struct FocusMove {
    const char* name;
    long from;
    long pressType;
    long expected;
};

class PWFocusSystemMoveTest : public PWFocusSystemTest, public testing::WithParamInterface<FocusMove> {};

// Arrows go to the nearest control that way, the knob's turns in reading order; nothing lies
// beyond the edges or off the screen.
TEST_P(PWFocusSystemMoveTest, MovesTheFocus)
{
    const FocusMove& move = GetParam();
    page_->preferred_ = buttons_[std::size_t(move.from)];
    takeFocus();
    ASSERT_EQ(focusedIndex(), move.from);
    PWPressInjector presses(screen_);
    if (move.pressType >= 200)
        presses.sendKnobEventWithSubtype(move.pressType);
    else
        presses.pressButton(move.pressType);
    EXPECT_EQ(focusedIndex(), move.expected);
    EXPECT_TRUE(pressed_.empty()) << "moving acts on nothing";
}

INSTANTIATE_TEST_SUITE_P(Headings, PWFocusSystemMoveTest,
                         testing::Values(FocusMove{"RightToTheNeighbour", 0, PWPressTypeRightArrow, 1},
                                         FocusMove{"RightStopsAtTheScreensEdge", 2, PWPressTypeRightArrow, 2},
                                         FocusMove{"DownToTheRowBelow", 1, PWPressTypeDownArrow, 3},
                                         FocusMove{"UpToTheNearest", 3, PWPressTypeUpArrow, 0},
                                         FocusMove{"LeftNothingThere", 0, PWPressTypeLeftArrow, 0},
                                         FocusMove{"ClockwiseToTheNext", 2, PWWheelSubtypeTurnedClockwise, 3},
                                         FocusMove{"ClockwiseStopsAtTheLast", 3, PWWheelSubtypeTurnedClockwise, 3},
                                         FocusMove{"AnticlockwiseToThePrevious", 1, PWWheelSubtypeTurnedAnticlockwise, 0},
                                         FocusMove{"OtherKnobEventsMoveNothing", 1, 202, 1}),
                         TSParamName());

// Select sends the focused control's actions, or goes to a view that takes it itself.
TEST_F(PWFocusSystemTest, SelectActsOnTheFocusedView)
{
    takeFocus();
    PWPressInjector presses(screen_);
    presses.pressButton(PWPressTypeRightArrow);
    presses.pressButton(PWPressTypeSelect);
    EXPECT_EQ(pressed_, std::vector<std::size_t>{1});

    auto own = std::make_shared<RecordingView>(FNRect::make(40, 320, 100, 60), true);
    page_->addSubview(own);
    presses.pressButton(PWPressTypeDownArrow);
    presses.pressButton(PWPressTypeDownArrow);
    ASSERT_EQ(focus_->focusedView(), own);
    EXPECT_EQ(own->heard, std::vector<std::string>{"gained"});
    EXPECT_EQ(own->layer()->borderWidth(), 0) << "it draws its own focus";
    presses.pressButton(PWPressTypeSelect);
    EXPECT_EQ(own->selections, 1);
    EXPECT_EQ(pressed_.size(), 1u);
}

// Only what holds the focus (or anyone while nothing does) may move it with an update; the
// preferred view is followed, and a view that leaves the window or is hidden loses the focus.
TEST_F(PWFocusSystemTest, UpdatesFollowThePreferredView)
{
    takeFocus();
    ASSERT_EQ(focusedIndex(), 0);
    auto side = std::make_shared<RecordingView>(FNRect::make(600, 300, 150, 150), false);
    auto inside = std::make_shared<PWButton>(FNRect::make(10, 10, 50, 50));
    side->addSubview(inside);
    page_->addSubview(side);
    focus_->setNeedsFocusUpdateInEnvironment(side);
    focus_->updateFocusIfNeeded();
    EXPECT_EQ(focusedIndex(), 0) << "the side view does not hold the focus";

    page_->preferred_ = buttons_[2];
    focus_->setNeedsFocusUpdateInEnvironment(page_);
    focus_->updateFocusIfNeeded();
    EXPECT_EQ(focusedIndex(), 2);

    buttons_[2]->setHidden(true);
    EXPECT_EQ(focusedIndex(), -1);
    page_->preferred_ = side;
    focus_->setNeedsFocusUpdateInEnvironment(window_);
    focus_->updateFocusIfNeeded();
    EXPECT_EQ(focus_->focusedView(), inside) << "a preferred view that cannot hold focus hands it inside";

    buttons_[3]->setEnabled(false);
    page_->preferred_ = buttons_[3];
    focus_->setNeedsFocusUpdateInEnvironment(page_);
    focus_->updateFocusIfNeeded();
    EXPECT_EQ(focusedIndex(), 0) << "a disabled control takes no focus: the first that can has it";
}

// A screen whose driver has no rotary control never focuses anything; presses go on as before.
TEST_F(PWFocusSystemTest, NoRotaryControlNoFocus)
{
    build(1);
    takeFocus();
    EXPECT_EQ(focusedIndex(), -1);
    PWPressInjector presses(screen_);
    presses.pressButton(PWPressTypeRightArrow);
    presses.pressButton(PWPressTypeSelect);
    EXPECT_EQ(focusedIndex(), -1);
    EXPECT_TRUE(pressed_.empty());
}
