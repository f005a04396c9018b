#include "toolkit/PWAlertView.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWTextField.h"

#include <gtest/gtest.h>

namespace {

struct ClickRecorder : PWAlertViewDelegate {
    std::vector<long> clicked, dismissed;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index) override { clicked.push_back(index); }
    void alertViewDidDismissWithButtonIndex(const std::shared_ptr<PWAlertView>&, long index) override
    {
        dismissed.push_back(index);
    }
};

} // namespace

// Popped-up views form one stack: only the top shows; dismissing it shows the one beneath again,
// and dismissing a view never popped up changes nothing.
TEST(PWAlertView, OneStackOnlyTheTopShows)
{
    FNVirtualClockScope clock;
    auto first = std::make_shared<PWAlertView>(), second = std::make_shared<PWAlertView>();
    first->popupAlertAnimated(false);
    second->popupAlertAnimated(true);
    EXPECT_EQ(PWModalView::topMostAlert(), second);
    EXPECT_EQ(PWModalView::visibleAlert(), second);
    EXPECT_TRUE(second->isAnimating());
    EXPECT_FALSE(first->isVisible());
    FNRunLoopTesting::advanceTimeForTesting(PWModalView::kPopupDuration + 0.1);
    EXPECT_FALSE(second->isAnimating());
    std::make_shared<PWAlertView>()->dismissAnimated(false);
    second->dismissAnimated(false);
    EXPECT_EQ(PWModalView::visibleAlert(), first);
    first->dismissAnimated(false);
    EXPECT_EQ(PWModalView::topMostAlert(), nullptr);
    EXPECT_EQ(PWModalView::visibleAlert(), nullptr);
}

// Buttons and fields keep their order; a click tells the delegate, then the view goes away.
TEST(PWAlertView, ButtonsFieldsAndClicks)
{
    auto view = std::make_shared<PWAlertView>();
    auto recorder = std::make_shared<ClickRecorder>();
    view->setDelegate(recorder);
    EXPECT_EQ(view->addButtonWithTitle("Cancel"), 0);
    EXPECT_EQ(view->addButtonWithTitle("Delete"), 1);
    view->setCancelButtonIndex(0);
    EXPECT_EQ(view->addTextFieldWithValueLabel("me", "Name"), 0);
    EXPECT_EQ(view->textFieldAtIndex(0)->placeholder(), "Name");
    EXPECT_EQ(view->textFieldAtIndex(1), nullptr);
    EXPECT_EQ(view->buttonTitleAtIndex(1), "Delete");
    EXPECT_EQ(view->buttonTitleAtIndex(2), std::nullopt);
    view->popupAlertAnimated(false);
    const FNRect second = view->rectForButtonAtIndex(1);
    EXPECT_EQ(view->buttonIndexAtPoint({second.origin.x + 5, second.origin.y + 5}), 1);
    EXPECT_EQ(view->buttonIndexAtPoint({-5, -5}), -1);
    view->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_EQ(recorder->clicked, std::vector<long>{1});
    EXPECT_EQ(recorder->dismissed, std::vector<long>{1});
    EXPECT_FALSE(view->isPoppedUp());
}

// A message limited to some lines takes no more, and the panel is no taller for the rest of it.
TEST(PWAlertView, MessageLineLimit)
{
    auto view = std::make_shared<PWAlertView>();
    std::string message;
    for (int word = 0; word < 80; ++word)
        message += "storage ";
    view->setMessage(message);
    const long unlimited = view->numberOfMessageLinesForWidth(270);
    EXPECT_GT(unlimited, 5);
    view->setNumberOfLinesInMessage(5);
    EXPECT_EQ(view->numberOfMessageLinesForWidth(270), 5);
    view->setMessage("Short.");
    EXPECT_EQ(view->numberOfMessageLinesForWidth(270), 1);
}
