#include "toolkit/PWTableViewCell.h"

#include "PWSwipeTestSupport.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWTableViewRowAction.h"

namespace {

using Action = PWTouchInjector::Action;
using Step = PWTouchInjector::Step;

// A 320 × 80 row at y 100 of a shown window, with two actions of 60 points each.
class PWTableViewCellSwipeTest : public PWSwipeTestCase {
protected:
    void SetUp() override
    {
        cell_->setFrame(FNRect::make(0, 100, 320, 80));
        window_->addSubview(cell_);
        std::vector<std::shared_ptr<PWTableViewRowAction>> actions;
        for (const char* name : {"first", "second"}) {
            auto action = PWTableViewRowAction::rowActionWithStyleTitleHandler(
                PWTableViewRowAction::Normal, std::string(name),
                [this](const std::shared_ptr<PWTableViewRowAction>& chosen, const std::shared_ptr<FNIndexPath>& path) {
                    chosen_.push_back(*chosen->title() + "@" + std::to_string(path->indexAtPosition(1)));
                });
            action->setButton(_PWTableViewCellActionButton::actionButtonWithStyle<PWFixedWidthActionButton>(2));
            actions.push_back(action);
        }
        cell_->setRowActionsForIndexPath(actions, FNIndexPath::indexPathWithIndexes({0, 4}));
        cell_->layoutIfNeeded();
    }
    static std::vector<Step> drag(double distance, bool quick, double y = 140) { return leftDrag(distance, quick, y); }

    std::shared_ptr<PWTableViewCell> cell_ = std::make_shared<PWTableViewCell>(0, "row");
    std::vector<std::string> chosen_;
    PWTouchInjector panel_;
};

} // namespace

// Where a swipe leaves the row: open past half the buttons' width or when flung open, closed
// otherwise; a drag up or down never opens it; a fling back closes an open row.
TEST_F(PWTableViewCellSwipeTest, SwipesOpenOrCloseTheRow)
{
    struct Case {
        const char* what;
        bool startOpen;
        std::vector<Step> steps;
        bool open;
    };
    const std::vector<Case> cases = {
        {"slow, past half", false, drag(80, false), true},
        {"slow, short of half", false, drag(50, false), false},
        {"quick and short", false, drag(40, true), true},
        {"past the buttons", false, drag(250, false), true},
        {"vertical", false, {{0, Action::Down, {300, 120}}, {0.05, Action::Move, {298, 160}}, {0.1, Action::Move, {296, 175}}, {0.5, Action::Up, {296, 175}}}, false},
        {"flung back", true, drag(-40, true), false},
        {"dragged back slowly", true, drag(-100, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cell_->setShowingRowActionsAnimated(c.startOpen, false);
        panel_.perform(c.steps);
        settle();
        EXPECT_EQ(cell_->isShowingRowActions(), c.open);
        EXPECT_EQ(cell_->rowActionsRevealedWidth(), c.open ? 120 : 0);
        EXPECT_EQ(cell_->contentView()->frame().origin.x, c.open ? -120 : 0);
    }
    EXPECT_TRUE(chosen_.empty());
}

// Open, the first action sits at the trailing edge; a tap on a button chooses it with the row's
// index path and closes the row, a tap on the content only closes it.
TEST_F(PWTableViewCellSwipeTest, TapsChooseAndClose)
{
    panel_.perform(drag(150, false));
    settle();
    ASSERT_TRUE(cell_->isShowingRowActions());
    const auto& actions = cell_->rowActions();
    EXPECT_EQ(actions[0]->button()->convertRectToView(actions[0]->button()->bounds(), nullptr), FNRect::make(260, 100, 60, 80));
    EXPECT_EQ(actions[1]->button()->convertRectToView(actions[1]->button()->bounds(), nullptr), FNRect::make(200, 100, 60, 80));

    panel_.tapAtPoint({230, 140});
    settle();
    EXPECT_EQ(chosen_, std::vector<std::string>{"second@4"});
    EXPECT_FALSE(cell_->isShowingRowActions());

    cell_->setShowingRowActionsAnimated(true, false);
    panel_.tapAtPoint({100, 140});
    settle();
    EXPECT_EQ(chosen_.size(), 1u);
    EXPECT_EQ(cell_->rowActionsRevealedWidth(), 0);

    // Without actions the row no longer swipes.
    cell_->setRowActionsForIndexPath({}, nullptr);
    panel_.perform(drag(150, false));
    settle();
    EXPECT_EQ(cell_->contentView()->frame().origin.x, 0);
}

// Right to left, the row swipes the other way and its first action sits at the left edge.
TEST_F(PWTableViewCellSwipeTest, RightToLeftMirrors)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    const std::vector<Step> rightward = {{0, Action::Down, {20, 140}},
                                         {0.05, Action::Move, {70, 140}},
                                         {0.1, Action::Move, {120, 140}},
                                         {0.5, Action::Up, {120, 140}}};
    panel_.perform(rightward);
    settle();
    FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
    EXPECT_EQ(cell_->contentView()->frame().origin.x, 120);
    const auto& first = cell_->rowActions()[0]->button();
    EXPECT_EQ(first->convertRectToView(first->bounds(), nullptr), FNRect::make(0, 100, 60, 80));
}
