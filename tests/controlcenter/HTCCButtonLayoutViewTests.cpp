#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTControlCenterButton.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "support/HTShellTestCase.h"
#include "support/HTWaitUntilTouchable.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A button of a fixed size at a place in the row.
class HTCCTestLayoutButton : public PWView, public HTCCLayoutButton {
public:
    HTCCTestLayoutButton(double key, FNSize size) : PWView(FNRect::make(0, 0, size.width, size.height)), key_(key) {}
    std::optional<double> sortKey() const override { return key_; }
    void setUseSmallButton(bool small) override { small_ = small; }
    FNSize sizeThatFits(FNSize) const override { return small_ ? FNSize{40, 40} : FNSize{50, 50}; }
    bool small() const { return small_; }

private:
    double key_;
    bool small_ = false;
};

class HTCCButtonLayoutViewTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<HTCCButtonLayoutView> row(double width, int buttons, double height = 62)
    {
        auto view = HTCCButtonLayoutView::make(FNRect::make(0, 0, width, height));
        view->setEdgePadding(10);
        view->setMaxButtons(buttons);
        for (int i = 0; i < buttons; ++i)
            view->addButton(std::make_shared<HTCCTestLayoutButton>(buttons - i, FNSize{50, 50}));
        view->layoutBelowIfNeeded();
        return view;
    }
    static std::vector<double> gaps(const HTCCButtonLayoutView& view)
    {
        std::vector<double> result;
        const auto buttons = view.buttons();
        for (std::size_t i = 1; i < buttons.size(); ++i)
            result.push_back(buttons[i]->frame().minX() - buttons[i - 1]->frame().maxX());
        return result;
    }
};

} // namespace

// Leftover pixels (at the phone's two pixels a point) go one to a gap: two over four gaps before
// buttons 1 and 3, over five before 2 and 4, three over five before 1, 3 and 5; one alone goes to
// the middle of three gaps, and over two gaps it is not placed.
TEST_F(HTCCButtonLayoutViewTest, LeftoverPixelsGoOneToAGap)
{
    ASSERT_DOUBLE_EQ(HTControlCenterMainScreenScale(), 2);
    struct Case {
        int buttons;
        double width;
        std::vector<double> gaps;
    };
    const Case cases[] = {
        {5, 311, {10.5, 10, 10.5, 10}},
        {6, 371, {10, 10.5, 10, 10.5, 10}},
        {6, 371.5, {10.5, 10, 10.5, 10, 10.5}},
        {4, 250.5, {10, 10.5, 10}},
        {3, 190.5, {10, 10}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.buttons) + " buttons in " + std::to_string(test.width));
        auto view = row(test.width, test.buttons);
        EXPECT_EQ(gaps(*view), test.gaps);
        // The first button keeps the edge padding from the view's edge.
        EXPECT_DOUBLE_EQ(view->buttons().front()->frame().minX(), 10);
        EXPECT_DOUBLE_EQ(view->buttons().front()->frame().midY(), 31);
    }
}

// Buttons sit in sort-key order; a taller-than-wide row is a column; nothing moves with no
// buttons or insets larger than the bounds.
TEST_F(HTCCButtonLayoutViewTest, OrderAxisAndEmptyContent)
{
    auto view = row(311, 5);
    const auto buttons = view->buttons();
    for (std::size_t i = 1; i < buttons.size(); ++i)
        EXPECT_LT(*std::dynamic_pointer_cast<HTCCLayoutButton>(buttons[i - 1])->sortKey(),
                  *std::dynamic_pointer_cast<HTCCLayoutButton>(buttons[i])->sortKey());

    auto column = row(92, 3, 300);
    EXPECT_DOUBLE_EQ(column->buttons().front()->frame().minY(), 10);
    EXPECT_DOUBLE_EQ(column->buttons()[1]->frame().minX(), column->buttons()[0]->frame().minX());
    EXPECT_GT(column->buttons()[1]->frame().minY(), column->buttons()[0]->frame().maxY());

    auto inset = HTCCButtonLayoutView::make(FNRect::make(0, 0, 200, 62));
    auto button = std::make_shared<HTCCTestLayoutButton>(1, FNSize{50, 50});
    button->setFrame(FNRect::make(3, 4, 50, 50));
    inset->addButton(button);
    inset->setContentEdgeInsets({0, 150, 0, 60});
    inset->layoutBelowIfNeeded();
    EXPECT_DOUBLE_EQ(button->frame().minX(), 3);
    EXPECT_DOUBLE_EQ(button->frame().minY(), 4);
}

// Stretching fills the page; past the shrink threshold buttons turn small; more buttons than a
// page holds make pages that only an internal install scrolls.
TEST_F(HTCCButtonLayoutViewTest, StretchShrinkAndPages)
{
    auto stretched = HTCCButtonLayoutView::make(FNRect::make(0, 0, 300, 99));
    stretched->setEdgePadding(10);
    stretched->setButtonStretchThreshold(3);
    for (int i = 0; i < 2; ++i)
        stretched->addButton(std::make_shared<HTCCTestLayoutButton>(i, FNSize{50, 50}));
    stretched->layoutBelowIfNeeded();
    EXPECT_DOUBLE_EQ(stretched->buttons()[0]->frame().size.width, 135);
    EXPECT_DOUBLE_EQ(stretched->buttons()[0]->frame().size.height, 50);

    auto crowded = HTCCButtonLayoutView::make(FNRect::make(0, 0, 375, 99));
    crowded->setEdgePadding(26);
    crowded->setInterButtonPadding(16);
    crowded->setMaxButtons(5);
    crowded->setButtonShrinkThreshold(4);
    for (int i = 0; i < 6; ++i)
        crowded->addButton(std::make_shared<HTCCTestLayoutButton>(i, FNSize{50, 50}));
    crowded->layoutBelowIfNeeded();
    EXPECT_TRUE(std::dynamic_pointer_cast<HTCCTestLayoutButton>(crowded->buttons()[0])->small());
    EXPECT_DOUBLE_EQ(crowded->buttons()[0]->frame().size.width, 40);
    EXPECT_DOUBLE_EQ(crowded->scrollView()->frame().minX(), 10);
    EXPECT_DOUBLE_EQ(crowded->scrollView()->contentSize().width, 355 * 2 - 16);
    EXPECT_FALSE(crowded->scrollView()->isScrollEnabled()) << "not an internal install";
    EXPECT_GT(crowded->buttons()[5]->frame().minX(), 355);
}

namespace {

// An internal install, where a row of more buttons than a page holds pages under a finger.
class HTCCButtonLayoutViewPagingTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        setDeviceAnswer("InternalBuild", true);
        boot();
        window_->setScreen(PWScreen::mainScreen());
        window_->setFrame(FNRect::make(0, 0, 375, 667));
        window_->setWindowLevel(PWWindowLevelAlert + 1);
        row_->setEdgePadding(26);
        row_->setInterButtonPadding(16);
        row_->setMaxButtons(5);
        for (int i = 0; i < 6; ++i) {
            auto button = HTControlCenterButton::circularButton();
            button->setSortKey(i);
            button->addTargetActionForControlEvents(button, [this, i](const auto&) { pressed_.push_back(i); },
                                                    PWControlEventTouchUpInside);
            button->addTargetActionForControlEvents(button, [this, i](const auto&) { touchedDown_.push_back(i); },
                                                    PWControlEventTouchDown);
            row_->addButton(button);
        }
        window_->addSubview(row_);
        window_->setHidden(false);
        window_->layoutBelowIfNeeded();
    }
    void TearDown() override
    {
        window_->setHidden(true);
        HTShellTestCase::TearDown();
    }
    // The middle of a button, in the window.
    FNPoint centreOf(int index) const
    {
        const auto button = row_->buttons()[static_cast<std::size_t>(index)];
        const FNRect frame = window_->convertRectFromView(button->bounds(), button.get());
        return {frame.midX(), frame.midY()};
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTCCButtonLayoutView> row_ = HTCCButtonLayoutView::make(FNRect::make(0, 300, 375, 99));
    std::vector<int> pressed_;
    std::vector<int> touchedDown_;
    PWTouchInjector panel_;
};

} // namespace

// A finger on a button presses it when it lifts there; a drag that begins on a button turns the
// page and presses nothing: at once it does not even touch the button down, after resting on it
// it takes the finger from the button.
TEST_F(HTCCButtonLayoutViewPagingTest, DragsFromButtonsTurnThePage)
{
    using Action = PWTouchInjector::Action;
    auto scroller = row_->scrollView();
    ASSERT_TRUE(scroller->isScrollEnabled());
    EXPECT_TRUE(scroller->delaysContentTouches());
    // A button just made is still taking on its look.
    HTWaitUntilTouchable(row_->buttons()[1]);
    const FNPoint first = centreOf(1);
    panel_.perform({{0, Action::Down, first}, {0.05, Action::Up, first}});
    EXPECT_EQ(pressed_, std::vector<int>{1});

    for (const double rest : {0.0, 0.4}) {
        SCOPED_TRACE(rest);
        pressed_.clear();
        touchedDown_.clear();
        scroller->setContentOffset({0, 0});
        const FNPoint from = centreOf(3);
        panel_.perform({{0, Action::Down, from},
                        {rest + 0.05, Action::Move, {from.x - 60, from.y}},
                        {rest + 0.1, Action::Move, {from.x - 150, from.y}},
                        {rest + 0.1, Action::Up, {from.x - 150, from.y}}});
        advance(1);
        runUntilIdle();
        EXPECT_GT(scroller->contentOffset().x, 0) << "the second page shows";
        EXPECT_TRUE(pressed_.empty());
        EXPECT_EQ(touchedDown_, rest > 0 ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_FALSE(std::dynamic_pointer_cast<PWControl>(row_->buttons()[3])->isHighlighted());
    }
}
