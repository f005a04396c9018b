/*
 * Checks two parts of a banner: the controller that lays out a row of titled buttons, and the
 * manager that passes a banner view's appear and dismiss stages on to its source. The row tests
 * set titles, run a layout pass and fire each button, while a recording delegate collects the
 * indices. The manager tests feed in stage calls and compare the strings a recording source
 * collected. The forced layout direction and the run loop are process-wide, so they are reset
 * after use to keep one case from affecting the next.
 */
#include "bulletins/HTBannerButtonView.h"
#include "bulletins/HTBannerButtonViewController.h"
#include "bulletins/HTBannerViewCallbackManager.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWLabel.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ButtonTestDelegate : HTBannerButtonViewControllerDelegate {
    std::vector<std::size_t> pressed;
    void buttonViewControllerDidSelectButtonAtIndex(HTBannerButtonViewController&, std::size_t index) override
    {
        pressed.push_back(index);
    }
};

struct ButtonRowCase {
    std::vector<std::string> titles;
    bool rightToLeft;
    // Per title, in title order: x of its button.
    std::vector<double> xs;
    // The width of each button, from n buttons with n + 1 gaps of 8: three titles give (320 - 32)
    // / 3 = 96, two give (320 - 24) / 2 = 148.
    double width;
};

class HTBannerButtonRowTest : public testing::TestWithParam<ButtonRowCase> {
protected:
    // Cleanup sits in the destructor because gtest destroys the fixture even when an ASSERT leaves
    // the test early; a leftover override would mirror the rows of later cases.
    ~HTBannerButtonRowTest() override
    {
        FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
        FNRunLoopTesting::resetForTesting();
    }
};

} // namespace

// Buttons share a 320-point row equally, 8 points apart and from the edges, at y 10.5; the first
// title is rightmost, leftmost right to left; presses report the title's index; the row is the
// title label's height + 13 + 21 high.
TEST_P(HTBannerButtonRowTest, LaysOutAndReportsByTitle)
{
    const auto c = GetParam();
    // Set before the controller exists, so it holds whether the direction is read at creation or
    // at layout.
    FNUserDefaults::globalDomain()->setBoolForKey(c.rightToLeft, "ForceRightToLeftLayoutDirection");
    auto controller = std::make_shared<HTBannerButtonViewController>();
    auto delegate = std::make_shared<ButtonTestDelegate>();
    controller->setDelegate(delegate);
    controller->setButtonTitles(c.titles);
    auto view = controller->view();
    view->setFrame({{0, 0}, {320, 100}});
    view->layoutIfNeeded();
    // Fatal on a mismatch, since the loop below indexes the buttons by title. The list stays in
    // title order even where the first title is rightmost.
    ASSERT_EQ(controller->buttons().size(), c.titles.size());
    for (std::size_t i = 0; i < c.titles.size(); ++i) {
        const auto& button = controller->buttons()[i];
        EXPECT_EQ(button->titleForState(0), c.titles[i]);
        EXPECT_DOUBLE_EQ(button->frame().origin.x, c.xs[i]) << i;
        EXPECT_DOUBLE_EQ(button->frame().origin.y, 10.5);
        EXPECT_DOUBLE_EQ(button->frame().size.width, c.width);
        // Fires the button's actions directly, without a touch or hit testing.
        button->sendActionsForControlEvents(PWControlEventTouchUpInside);
    }
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < c.titles.size(); ++i)
        order.push_back(i);
    // Comparing the whole list also catches a press reported twice or not at all.
    EXPECT_EQ(delegate->pressed, order);
    const double label = controller->buttons().front()->titleLabel()->frame().size.height;
    EXPECT_GT(label, 0);
    // The 21 is twice the 10.5 above the buttons, so a label 20 high would give buttons of 33 and
    // a row of 54. The proposed height of 0 must not limit the answer.
    EXPECT_DOUBLE_EQ(view->sizeThatFits({320, 0}).height, label + 13 + 21);
    EXPECT_DOUBLE_EQ(controller->buttons().front()->frame().size.height, label + 13);
}

// With three titles the first button starts at 8 + 2 * (96 + 8) = 216; right to left reverses the
// same positions.
INSTANTIATE_TEST_SUITE_P(Rows, HTBannerButtonRowTest,
                         testing::Values(ButtonRowCase{{"Reply", "Mark", "Delete"}, false, {216, 112, 8}, 96},
                                         ButtonRowCase{{"Reply", "Mark", "Delete"}, true, {8, 112, 216}, 96},
                                         ButtonRowCase{{"Open"}, false, {8}, 304},
                                         ButtonRowCase{{"Accept", "Decline"}, false, {164, 8}, 148}), TSParamName());

// A row without titles is 0 points high; a press without a delegate does nothing.
TEST(HTBannerButtonViewControllerTest, EmptyRowAndNoDelegate)
{
    auto controller = std::make_shared<HTBannerButtonViewController>();
    controller->setButtonTitles({});
    EXPECT_DOUBLE_EQ(controller->preferredContentSize().height, 0);
    // Reuses the controller that was just empty, so titles must also be accepted after an empty
    // row.
    controller->setButtonTitles({"Reply"});
    controller->buttons().front()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_GT(controller->preferredContentSize().height, 0);
    // No fixture here, so the run loop is reset by hand.
    FNRunLoopTesting::resetForTesting();
}

namespace {

// A source that writes down the callbacks of its banner views.
struct CallbackTestSource : HTUIBannerSource {
    std::vector<std::string> events;
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return nullptr;
    }
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return nullptr;
    }
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>&) override { return nullptr; }
    void bannerViewWillAppear(const std::shared_ptr<PWView>&) override { events.push_back("will appear"); }
    void bannerViewDidAppear(const std::shared_ptr<PWView>&) override { events.push_back("did appear"); }
    void bannerViewWillDismissForReason(const std::shared_ptr<PWView>&, int reason) override
    {
        events.push_back("will dismiss " + std::to_string(reason));
    }
    void bannerViewDidDismissForReason(const std::shared_ptr<PWView>&, int reason) override
    {
        events.push_back("did dismiss " + std::to_string(reason));
    }
};

// Drives a manager through steps: "wa", "da", "wd N", "dd N".
void callbackTestApply(HTBannerViewCallbackManager& manager, const std::string& step)
{
    // The number starts at offset 3, so "wd 2" yields 2. An unknown step falls through to the last
    // branch, where substr or stoi throws unless a number follows.
    if (step == "wa")
        manager.noteWillAppear();
    else if (step == "da")
        manager.noteDidAppear();
    else if (step.starts_with("wd"))
        manager.noteWillDismissWithReason(std::stoi(step.substr(3)));
    else
        manager.noteDidDismissWithReason(std::stoi(step.substr(3)));
}

struct CallbackCase {
    std::vector<std::string> steps;
    // Everything the source hears, including what the manager sends while being destroyed.
    std::vector<std::string> events;
};

class HTBannerViewCallbackManagerTest : public testing::TestWithParam<CallbackCase> {};

} // namespace

// Each callback goes once and in order, skipped stages first; the first dismiss reason holds;
// a manager let go after it sent anything says its view was dismissed (reason 0).
TEST_P(HTBannerViewCallbackManagerTest, SendsEachStageOnceInOrder)
{
    auto source = std::make_shared<CallbackTestSource>();
    {
        // The inner scope destroys the manager before the comparison, so its closing dismissal is
        // counted: "da" alone ends with "will dismiss 0" and "did dismiss 0".
        HTBannerViewCallbackManager manager(std::make_shared<PWView>(), source);
        for (const auto& step : GetParam().steps)
            callbackTestApply(manager, step);
    }
    EXPECT_EQ(source->events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, HTBannerViewCallbackManagerTest,
    testing::Values(CallbackCase{{"dd 4"}, {"will appear", "did appear", "will dismiss 4", "did dismiss 4"}},
                    CallbackCase{{"wd 2", "dd 5"}, {"will appear", "did appear", "will dismiss 2", "did dismiss 2"}},
                    CallbackCase{{"da", "wa", "da"}, {"will appear", "did appear", "will dismiss 0", "did dismiss 0"}},
                    CallbackCase{{}, {}}),
    [](const auto& info) {
        std::string name;
        for (const auto& step : info.param.steps)
            name += (name.empty() ? "" : "_") + TSParamNameFromText(step);
        // gtest rejects an empty parameter name, which the case without steps would otherwise
        // produce.
        return name.empty() ? std::string("NoSteps") : name;
    });

// Matching catches up with the other's stage once; matching again sends nothing.
TEST(HTBannerViewCallbackManagerMatchTest, CatchesUpOnce)
{
    auto source = std::make_shared<CallbackTestSource>();
    // Has neither view nor source, so it serves only as a record of the stage reached.
    HTBannerViewCallbackManager wrapper(nullptr, nullptr);
    wrapper.noteDidAppear();
    auto manager = std::make_unique<HTBannerViewCallbackManager>(std::make_shared<PWView>(), source);
    manager->matchPreviousCallbacks(wrapper);
    manager->matchPreviousCallbacks(wrapper);
    EXPECT_EQ(source->events, (std::vector<std::string>{"will appear", "did appear"}));
    // Skips the will-dismiss call; the manager must still send both dismiss stages, each with
    // reason 3.
    wrapper.noteDidDismissWithReason(3);
    manager->matchPreviousCallbacks(wrapper);
    // Destroyed before the check to show that a manager already dismissed adds no second dismissal
    // with reason 0.
    manager.reset();
    EXPECT_EQ(source->events,
              (std::vector<std::string>{"will appear", "did appear", "will dismiss 3", "did dismiss 3"}));
}
