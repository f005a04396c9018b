#include "toolkit/PWTableView.h"

#include "PWSwipeTestSupport.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewRowAction.h"

#include <string>
#include <vector>

namespace {

// Twelve rows of 80 points; every row but the third may be edited and offers two actions.
class PWSwipeActionsTestSource : public PWTableViewDataSource {
public:
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t) override { return 12; }
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath&) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        return cell ? cell : std::make_shared<PWTableViewCell>(0, "row");
    }
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return 80; }
    bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override { return indexPath.indexAtPosition(1) != 2; }
    std::optional<std::vector<std::shared_ptr<PWTableViewRowAction>>> tableViewEditActionsForRowAtIndexPath(PWTableView&,
                                                                                                     const FNIndexPath& indexPath) override
    {
        std::vector<std::shared_ptr<PWTableViewRowAction>> actions;
        const std::size_t row = indexPath.indexAtPosition(1);
        for (const char* name : {"archive", "delete"}) {
            auto action = PWTableViewRowAction::rowActionWithStyleTitleHandler(
                PWTableViewRowAction::Normal, std::string(name),
                [this, row](const std::shared_ptr<PWTableViewRowAction>& chosen, const std::shared_ptr<FNIndexPath>&) {
                    events.push_back(*chosen->title() + " " + std::to_string(row));
                });
            action->setButton(_PWTableViewCellActionButton::actionButtonWithStyle<PWFixedWidthActionButton>(2));
            actions.push_back(action);
        }
        return actions;
    }
    void tableViewWillBeginSwipingRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override
    {
        events.push_back("begin " + std::to_string(indexPath.indexAtPosition(1)));
    }
    void tableViewDidEndSwipingRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override
    {
        events.push_back("end " + std::to_string(indexPath.indexAtPosition(1)));
    }
    std::vector<std::string> events;
};

class PWTableViewSwipeActionsTest : public PWSwipeTestCase {
protected:
    void SetUp() override
    {
        table_->setFrame(FNRect::make(0, 0, 320, 568));
        table_->setDataSource(source_);
        window_->addSubview(table_);
        table_->reloadData();
        table_->layoutIfNeeded();
    }
    std::shared_ptr<PWTableViewCell> cell(std::size_t row) const
    {
        return table_->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0));
    }
    // A finger drags across the row from its right, resting before the lift.
    void swipeRow(std::size_t row)
    {
        fingers_.perform(leftDrag(140, false, 80.0 * row + 40));
        settle();
    }

    std::shared_ptr<PWTableView> table_ = std::make_shared<PWTableView>();
    std::shared_ptr<PWSwipeActionsTestSource> source_ = std::make_shared<PWSwipeActionsTestSource>();
    PWTouchInjector fingers_;
};

} // namespace

// The table hands each row that may be edited the actions its data source offers: a finger swipes
// it open onto them, telling the source when the swipe begins, and that it ends once the row is
// closed again (by a tap on it); a row that may not be edited does not move.
TEST_F(PWTableViewSwipeActionsTest, RowsSwipeOntoTheirDataSourcesActions)
{
    ASSERT_TRUE(cell(0));
    EXPECT_DOUBLE_EQ(cell(0)->rowActionsWidth(), 120);
    EXPECT_DOUBLE_EQ(cell(2)->rowActionsWidth(), 0);
    swipeRow(0);
    EXPECT_TRUE(cell(0)->isShowingRowActions());
    EXPECT_EQ(source_->events, (std::vector<std::string>{"begin 0"})) << "the swipe lasts while the actions show";
    EXPECT_TRUE(cell(0)->isSwipingRowActions());
    EXPECT_DOUBLE_EQ(table_->contentOffset().y, 0) << "the sideways drag was the row's";
    fingers_.tapAtPoint({60, 40});
    settle();
    EXPECT_FALSE(cell(0)->isShowingRowActions());
    EXPECT_EQ(source_->events, (std::vector<std::string>{"begin 0", "end 0"}));

    source_->events.clear();
    swipeRow(2);
    EXPECT_FALSE(cell(2)->isShowingRowActions());
    EXPECT_TRUE(source_->events.empty());
}

// A row swiped open closes when another row starts to swipe, and an open row closes when the
// table is dragged.
TEST_F(PWTableViewSwipeActionsTest, AnOpenRowClosesForAnotherSwipeOrAScroll)
{
    swipeRow(0);
    ASSERT_TRUE(cell(0)->isShowingRowActions());
    swipeRow(1);
    EXPECT_TRUE(cell(1)->isShowingRowActions());
    EXPECT_FALSE(cell(0)->isShowingRowActions());
    EXPECT_EQ(source_->events, (std::vector<std::string>{"begin 0", "end 0", "begin 1"}));

    const auto open = cell(1);
    fingers_.perform({{0, PWTouchInjector::Action::Down, {160, 400}},
                      {0.05, PWTouchInjector::Action::Move, {160, 380}},
                      {0.1, PWTouchInjector::Action::Move, {160, 360}},
                      {0.6, PWTouchInjector::Action::Up, {160, 360}}});
    settle();
    EXPECT_GT(table_->contentOffset().y, 0) << "the table scrolled";
    EXPECT_EQ(cell(1), open) << "still on screen";
    EXPECT_FALSE(open->isShowingRowActions());
    EXPECT_EQ(source_->events, (std::vector<std::string>{"begin 0", "end 0", "begin 1", "end 1"}));
}

namespace {

// Four rows that offer no actions of their own; the odd ones may be deleted.
class PWSwipeToDeleteTestSource : public PWTableViewDataSource {
public:
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t) override { return 4; }
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView&, const FNIndexPath&) override
    {
        return std::make_shared<PWTableViewCell>(0, "row");
    }
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return 80; }
    bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override { return indexPath.indexAtPosition(1) % 2; }
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return "Remove"; }
    void tableViewCommitEditingStyleForRowAtIndexPath(PWTableView&, int style, const FNIndexPath& indexPath) override
    {
        commits.push_back(std::to_string(style) + " " + std::to_string(indexPath.indexAtPosition(1)));
    }
    std::vector<std::string> commits;
};

} // namespace

// A row that may be deleted and offers no actions swipes onto its delete confirmation, and a tap
// on it commits the delete; outside those rows, and in editing mode, rows do not swipe.
TEST_F(PWTableViewSwipeActionsTest, RowsWithoutActionsSwipeToDelete)
{
    auto source = std::make_shared<PWSwipeToDeleteTestSource>();
    table_->setDataSource(source);
    table_->reloadData();
    table_->layoutIfNeeded();
    swipeRow(0);
    EXPECT_FALSE(cell(0)->isShowingRowActions());
    swipeRow(1);
    ASSERT_TRUE(cell(1)->isShowingRowActions());
    ASSERT_EQ(cell(1)->rowActions().size(), 1u);
    EXPECT_EQ(cell(1)->rowActions()[0]->title(), std::optional<std::string>("Remove"));
    EXPECT_EQ(cell(1)->rowActions()[0]->style(), PWTableViewRowAction::Destructive);
    fingers_.tapAtPoint({320 - cell(1)->rowActionsWidth() / 2, 120});
    settle();
    EXPECT_EQ(source->commits, (std::vector<std::string>{"1 1"}));

    table_->setEditing(true);
    swipeRow(3);
    EXPECT_FALSE(cell(3)->isShowingRowActions());
    EXPECT_EQ(source->commits.size(), 1u);
}
