#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewController.h"
#include "toolkit/PWTableViewHeaderFooterView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two sections of rows 50 points tall under 20-point headers; counts the cells it makes.
class RowsSource : public PWTableViewDataSource {
public:
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return rows.size(); }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override { return rows[section]; }
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath&) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<PWTableViewCell>(0, "row");
            ++made;
        }
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath& path) override
    {
        asked.push_back({path.indexAtPosition(0), path.indexAtPosition(1)});
        return 50;
    }
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView&, std::size_t) override
    {
        return std::make_shared<PWTableViewHeaderFooterView>("header");
    }
    double tableViewHeightForHeaderInSection(PWTableView&, std::size_t) override { return 20; }

    std::vector<std::size_t> rows{3, 40};
    int made = 0;
    // The rows whose heights were asked, (section, row), in order.
    std::vector<std::pair<std::size_t, std::size_t>> asked;
};

} // namespace

// Only the rows that show get cells, placed under their headers; scrolling hands the cells on to the rows it shows.
TEST(PWTableViewTest, CellsOnlyForRowsThatShow)
{
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 300));
    auto source = std::make_shared<RowsSource>();
    table->setDataSource(source);
    table->reloadData();
    EXPECT_EQ(table->contentSize(), (FNSize{320, 2 * 20 + 43 * 50.0}));
    EXPECT_EQ(table->rectForHeaderInSection(1), FNRect::make(0, 170, 320, 20));
    EXPECT_EQ(table->rectForRowAtIndexPath(*PWIndexPathForRowInSection(0, 1)), FNRect::make(0, 190, 320, 50));
    EXPECT_NE(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(2, 1)), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(3, 1)), nullptr) << "below the fold";
    EXPECT_EQ(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0))->sectionLocation(), PWTableView::First);
    EXPECT_EQ(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(2, 0))->sectionLocation(), PWTableView::Last);
    const int madeFirst = source->made;
    table->setContentOffset({0, 1000});
    EXPECT_EQ(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0)), nullptr);
    EXPECT_NE(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(18, 1)), nullptr);
    EXPECT_LE(source->made, madeFirst + 1) << "cells of rows scrolled away serve the rows scrolled in";
    auto path = table->indexPathForRowAtPoint({10, 195});
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->indexes(), (std::vector<std::size_t>{1, 0}));
}

// A batch keeps the cells and headers of what stays, takes the new counts and heights, and moves
// sections; a batch whose changes do not add up to the data source's counts reloads whole.
TEST(PWTableViewTest, BatchUpdatesKeepWhatStays)
{
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 600));
    auto source = std::make_shared<RowsSource>();
    source->rows = {3, 2};
    table->setDataSource(source);
    table->reloadData();
    auto firstHeader = table->headerViewForSection(0);
    auto keptCell = table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(1, 0));
    auto secondHeader = table->headerViewForSection(1);

    // Row 0 of section 0 goes, a row comes at the end of section 1, a new section comes first.
    source->rows = {1, 2, 3};
    table->beginUpdates();
    table->deleteRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(0, 0)}, PWTableViewRowAnimationNone);
    table->insertRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(2, 2)}, PWTableViewRowAnimationNone);
    table->insertSectionsWithRowAnimation({0}, PWTableViewRowAnimationNone);
    table->endUpdates();
    EXPECT_EQ(table->numberOfSections(), 3u);
    EXPECT_EQ(table->headerViewForSection(1), firstHeader);
    EXPECT_EQ(table->headerViewForSection(2), secondHeader);
    EXPECT_EQ(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 1)), keptCell) << "old row 1 is now row 0";
    EXPECT_EQ(table->contentSize().height, 3 * 20 + 6 * 50.0);
    EXPECT_EQ(table->_inconsistentBatchCount(), 0u);

    // The last section moves to the front.
    source->rows = {3, 1, 2};
    table->beginUpdates();
    table->moveSectionToSection(2, 0);
    table->endUpdates();
    EXPECT_EQ(table->headerViewForSection(0), secondHeader);
    EXPECT_EQ(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 2)), keptCell);

    // One row more in the source than the batch says: the whole table reloads.
    source->rows = {4, 1, 2};
    table->performBatchUpdatesCompletion(nullptr, nullptr);
    EXPECT_EQ(table->_inconsistentBatchCount(), 1u);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4u);
    EXPECT_EQ(table->contentSize().height, 3 * 20 + 7 * 50.0);
}

// A registered kind makes a view of its identifier when none is free; a free one is handed out
// before a new one is made, a later registration replaces the kind and an empty one drops it.
TEST(PWTableViewTest, RegisteredKindsMakeViewsWhenNoneIsFree)
{
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 600));
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("row")) << "nothing registered, nothing free";
    int made = 0;
    table->registerClassForCellReuseIdentifier(
        [&made](const std::string& identifier) {
            ++made;
            return std::make_shared<PWTableViewCell>(0, identifier);
        },
        "row");
    table->registerClassForHeaderFooterViewReuseIdentifier(
        [](const std::string& identifier) { return std::make_shared<PWTableViewHeaderFooterView>(identifier); }, "header");
    auto cell = table->dequeueReusableCellWithIdentifier("row");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), std::optional<std::string>("row"));
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(table->dequeueReusableHeaderFooterViewWithIdentifier("header"));
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("other"));

    // A source whose cells the table makes: scrolled-away cells come back before new ones are made.
    class Source : public RowsSource {
    public:
        std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath&) override
        {
            return table.dequeueReusableCellWithIdentifier("row");
        }
    };
    auto source = std::make_shared<Source>();
    table->setDataSource(source);
    table->reloadData();
    const int shown = made;
    EXPECT_GT(shown, 1);
    table->setContentOffset({0, 1000});
    EXPECT_LE(made, shown + 1);
    table->registerClassForCellReuseIdentifier(nullptr, "row");
    table->reloadData();
    table->setContentOffset({0, 0});
    EXPECT_LE(made, shown + 1) << "the free cells serve without a kind";
}

// The sliding kinds slide: an inserted row comes in from its side (or from a row's height above or
// below, fading), a deleted one leaves toward it; the rows, headers and footer that stay move to
// their new places over the batch's length instead of jumping, whatever kind the batch used.
TEST(PWTableViewTest, BatchRowsSlideAndWhatStaysMoves)
{
    FNVirtualClockScope clock;
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 600));
    auto footer = std::make_shared<PWView>(FNRect::make(0, 0, 320, 30));
    table->setTableFooterView(footer);
    auto source = std::make_shared<RowsSource>();
    source->rows = {3, 2};
    table->setDataSource(source);
    table->reloadData();
    const auto path = [](std::size_t row, std::size_t section) { return PWIndexPathForRowInSection(row, section); };
    // Strictly on the way from one value to the other.
    const auto between = [](double value, double from, double to) {
        return from == to ? std::abs(value - to) < 0.01 : (value - from) * (to - value) > 0;
    };
    const auto settle = [] {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::runUntilIdleForTesting();
    };

    struct Case {
        int animation;
        // Where a row comes from and goes to, off its place, in rows' widths and heights.
        double dx, dy;
        bool fades;
    };
    for (const Case& kind : {Case{PWTableViewRowAnimationRight, 1, 0, false}, Case{PWTableViewRowAnimationLeft, -1, 0, false},
                             Case{PWTableViewRowAnimationTop, 0, -1, true}, Case{PWTableViewRowAnimationBottom, 0, 1, true},
                             Case{PWTableViewRowAnimationFade, 0, 0, true}}) {
        SCOPED_TRACE(kind.animation);
        auto leaving = table->cellForRowAtIndexPath(*path(0, 0));
        auto staying = table->cellForRowAtIndexPath(*path(2, 0));
        auto header = table->headerViewForSection(1);
        ASSERT_TRUE(leaving && staying && header);
        // Row 0 goes: the rest move up by a row.
        source->rows = {2, 2};
        table->beginUpdates();
        table->deleteRowsAtIndexPathsWithRowAnimation({path(0, 0)}, kind.animation);
        table->endUpdates();
        EXPECT_EQ(staying->frame(), FNRect::make(0, 20 + 50, 320, 50)) << "its place is the new one at once";
        FNRunLoopTesting::advanceTimeForTesting(0.15);
        EXPECT_TRUE(between(staying->presentationFrame().origin.y, 20 + 100, 20 + 50));
        EXPECT_TRUE(between(header->presentationFrame().origin.y, 20 + 150, 20 + 100));
        EXPECT_TRUE(between(footer->presentationFrame().origin.y, 2 * 20 + 250, 2 * 20 + 200));
        EXPECT_TRUE(between(leaving->presentationFrame().origin.x, 0, kind.dx * 320));
        EXPECT_TRUE(between(leaving->presentationFrame().origin.y, 20, 20 + kind.dy * 50));
        EXPECT_TRUE(kind.fades ? between(leaving->presentationAlpha(), 1, 0) : leaving->presentationAlpha() == 1);
        settle();
        EXPECT_FALSE(leaving->superview()) << "gone once out";
        EXPECT_EQ(staying->presentationFrame(), staying->frame());

        // A row comes back at the top the same way.
        source->rows = {3, 2};
        table->beginUpdates();
        table->insertRowsAtIndexPathsWithRowAnimation({path(0, 0)}, kind.animation);
        table->endUpdates();
        auto coming = table->cellForRowAtIndexPath(*path(0, 0));
        ASSERT_TRUE(coming);
        EXPECT_EQ(coming->frame(), FNRect::make(0, 20, 320, 50));
        FNRunLoopTesting::advanceTimeForTesting(0.15);
        EXPECT_TRUE(between(coming->presentationFrame().origin.x, kind.dx * 320, 0));
        EXPECT_TRUE(between(coming->presentationFrame().origin.y, 20 + kind.dy * 50, 20));
        EXPECT_TRUE(kind.fades ? between(coming->presentationAlpha(), 0, 1) : coming->presentationAlpha() == 1);
        EXPECT_TRUE(between(staying->presentationFrame().origin.y, 20 + 50, 20 + 100)) << "the rows below move down";
        settle();
        EXPECT_EQ(coming->presentationFrame(), coming->frame());
        EXPECT_EQ(staying->presentationFrame(), FNRect::make(0, 20 + 100, 320, 50));
    }
}

// A table header stands above the first section, as wide as the table; its growth moves every
// section down and lengthens the content.
TEST(PWTableViewTest, TableHeaderPushesTheSectionsDown)
{
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 300));
    auto source = std::make_shared<RowsSource>();
    source->rows = {2};
    table->setDataSource(source);
    table->reloadData();
    auto header = std::make_shared<PWView>(FNRect::make(0, 0, 100, 80));
    table->setTableHeaderView(header);
    EXPECT_EQ(header->superview().get(), table.get());
    EXPECT_EQ(header->frame(), FNRect::make(0, 0, 320, 80));
    EXPECT_EQ(table->rectForHeaderInSection(0), FNRect::make(0, 80, 320, 20));
    EXPECT_EQ(table->contentSize(), (FNSize{320, 80 + 20 + 100.0}));
    table->tableHeaderHeightDidChangeToHeight(120);
    EXPECT_EQ(table->rectForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0)), FNRect::make(0, 140, 320, 50));
    EXPECT_EQ(table->contentSize().height, 240);
    table->setTableHeaderView(nullptr);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(table->rectForHeaderInSection(0), FNRect::make(0, 0, 320, 20));
}

// A batch asks the heights of the rows it brings or reloads, their neighbours and each section's
// ends (whose place in the section may change), so adding a row to a long section asks a handful;
// a batch that changes nothing has every row measured again.
TEST(PWTableViewTest, BatchesAskOnlyTheHeightsThatMayHaveChanged)
{
    using Rows = std::vector<std::pair<std::size_t, std::size_t>>;
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 300));
    auto source = std::make_shared<RowsSource>();
    source->rows = {1000};
    table->setDataSource(source);
    table->reloadData();
    EXPECT_EQ(source->asked.size(), 1000u);

    source->asked.clear();
    source->rows = {1001};
    table->beginUpdates();
    table->insertRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(0, 0)}, PWTableViewRowAnimationNone);
    table->endUpdates();
    EXPECT_EQ(source->asked, (Rows{{0, 0}, {0, 1}, {0, 1000}})) << "the new first row, the old first beside it, the last";
    EXPECT_EQ(table->contentSize().height, 20 + 1001 * 50.0);

    source->asked.clear();
    table->beginUpdates();
    table->reloadRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(500, 0)}, PWTableViewRowAnimationNone);
    table->endUpdates();
    EXPECT_EQ(source->asked, (Rows{{0, 0}, {0, 499}, {0, 500}, {0, 501}, {0, 1000}}));

    source->asked.clear();
    table->performBatchUpdatesCompletion(nullptr, nullptr);
    EXPECT_EQ(source->asked.size(), 1001u);
}

// Without a colour no row draws its line. Given one, each cell that asks for a line draws it along
// its bottom in that colour and blend, inset as the cell says, and one that stops asking loses it;
// cells reused for rows scrolled in take the table's look.
TEST(PWTableViewTest, SeparatorsFollowTheTableAndTheirCells)
{
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 300));
    auto source = std::make_shared<RowsSource>();
    table->setDataSource(source);
    table->reloadData();
    auto first = table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->_separatorView(), nullptr);

    const auto grey = PWColor::colorWithWhiteAlpha(1, 0.2);
    table->setSeparatorColor(grey);
    table->_setSeparatorBackdropOverlayBlendMode(3);
    first->setSeparatorInset({0, 16, 0, 4});
    first->layoutIfNeeded();
    ASSERT_TRUE(first->_separatorView());
    EXPECT_EQ(first->_separatorView()->backgroundColor(), grey);
    EXPECT_EQ(first->_separatorView()->backdropOverlayBlendMode(), 3);
    const double hairline = first->_separatorView()->frame().size.height;
    EXPECT_GT(hairline, 0);
    EXPECT_LE(hairline, 1);
    EXPECT_EQ(first->_separatorView()->frame(), FNRect::make(16, 50 - hairline, 300, hairline));

    first->setSeparatorStyle(0);
    EXPECT_EQ(first->_separatorView(), nullptr);
    EXPECT_TRUE(std::none_of(first->subviews().begin(), first->subviews().end(),
                             [&](const auto& view) { return view->frame().size.height == hairline; }));
    first->setSeparatorStyle(1);

    table->setContentOffset({0, 1000});
    auto scrolledIn = table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(18, 1));
    ASSERT_TRUE(scrolledIn);
    ASSERT_TRUE(scrolledIn->_separatorView());
    EXPECT_EQ(scrolledIn->_separatorView()->backgroundColor(), grey);
}

namespace {

// A table view controller of one section of rows 50 points tall, recording its loads and taps.
class RowsController : public PWTableViewController {
public:
    std::size_t numberOfSectionsInTableView(PWTableView&) override
    {
        ++loads;
        return 1;
    }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t) override { return 5; }
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath&) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        return cell ? cell : std::make_shared<PWTableViewCell>(0, "row");
    }
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return 50; }
    void tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& path) override { selected.push_back(path.indexAtPosition(1)); }

    int loads = 0;
    std::vector<std::size_t> selected;
};

} // namespace

// A table view controller's view is its table, fed by the controller: the rows load on its first
// appearance only, fill the window it roots, and a finger's tap on a row reaches the controller.
TEST(PWTableViewControllerTest, FeedsItsTableFromTheFirstAppearance)
{
    FNVirtualClockScope clock;
    auto controller = std::make_shared<RowsController>();
    EXPECT_NE(controller->tableView(), nullptr);
    EXPECT_EQ(controller->tableView()->dataSource(), controller);
    EXPECT_EQ(controller->loads, 0);
    auto window = std::make_shared<PWWindow>();
    window->setFrame(FNRect::make(0, 0, 320, 480));
    window->setRootViewController(controller);
    window->setHidden(false);
    window->layoutIfNeeded();
    EXPECT_EQ(controller->loads, 1);
    EXPECT_EQ(controller->tableView()->visibleCells().size(), 5u);

    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({100, 125});
    panel.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(controller->selected, (std::vector<std::size_t>{2}));

    window->setHidden(true);
    window->setHidden(false);
    EXPECT_EQ(controller->loads, 1) << "a later appearance keeps what the table shows";
}

namespace {

// The rows of a controller, the odd ones refusing to highlight.
class OddRowsRefuseHighlight : public RowsController {
public:
    bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath& path) override { return path.indexAtPosition(1) % 2 == 0; }
};

// A shown window 320 points wide rooted in the controller.
std::shared_ptr<PWWindow> windowShowing(const std::shared_ptr<PWViewController>& root, double height)
{
    auto window = std::make_shared<PWWindow>();
    window->setFrame(FNRect::make(0, 0, 320, height));
    window->setRootViewController(root);
    window->setHidden(false);
    window->layoutIfNeeded();
    return window;
}

} // namespace

// A finger down on a row that may highlight shades it until the lift (which selects it); a row
// that may not stays plain; a finger that scrolls the table takes the shade away and selects nothing.
TEST(PWTableViewControllerTest, RowHighlightsWhileAFingerRestsOnIt)
{
    FNVirtualClockScope clock;
    auto controller = std::make_shared<OddRowsRefuseHighlight>();
    auto window = windowShowing(controller, 200);
    const auto table = controller->tableView();
    const auto row = [&](std::size_t index) { return table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(index, 0)); };

    PWTouchInjector panel;
    int finger = panel.touchDownAtPoint({100, 25});
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_TRUE(row(0));
    EXPECT_TRUE(row(0)->isHighlighted());
    ASSERT_TRUE(row(0)->_highlightView());
    EXPECT_DOUBLE_EQ(row(0)->_highlightView()->alpha(), 1);
    panel.liftTouch(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(row(0)->isHighlighted());
    EXPECT_DOUBLE_EQ(row(0)->_highlightView()->alpha(), 0);
    EXPECT_EQ(controller->selected, (std::vector<std::size_t>{0}));

    finger = panel.touchDownAtPoint({100, 75});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(row(1)->isHighlighted()) << "its data source refuses";
    panel.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();

    controller->selected.clear();
    finger = panel.touchDownAtPoint({100, 125});
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto pressed = row(2);
    EXPECT_TRUE(pressed->isHighlighted());
    for (double y : {110.0, 95.0, 75.0, 60.0}) {
        FNRunLoopTesting::advanceTimeForTesting(0.03);
        panel.moveTouchToPoint(finger, {100, y});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    EXPECT_FALSE(pressed->isHighlighted()) << "the scrolling finger takes the shade away";
    panel.liftTouch(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(controller->selected.empty());
    window->setHidden(true);
}

namespace {

// In editing mode: four movable rows that delete, over a section of two that insert; records
// what the table asks it to do.
class EditingRows : public RowsController {
public:
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return 2; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override { return section == 0 ? names.size() : 2; }
    bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return true; }
    int tableViewEditingStyleForRowAtIndexPath(PWTableView&, const FNIndexPath& path) override
    {
        return path.indexAtPosition(0) == 0 ? PWTableViewCellEditingStyleDelete : PWTableViewCellEditingStyleInsert;
    }
    bool tableViewCanMoveRowAtIndexPath(PWTableView&, const FNIndexPath& path) override { return path.indexAtPosition(0) == 0; }
    void tableViewMoveRowAtIndexPathToIndexPath(PWTableView&, const FNIndexPath& from, const FNIndexPath& to) override
    {
        auto name = names[from.indexAtPosition(1)];
        names.erase(names.begin() + long(from.indexAtPosition(1)));
        names.insert(names.begin() + long(to.indexAtPosition(1)), name);
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(PWTableView&, int style, const FNIndexPath& path) override
    {
        commits.push_back(std::to_string(style) + " " + std::to_string(path.indexAtPosition(0)) + "." + std::to_string(path.indexAtPosition(1)));
    }
    std::vector<std::string> names{"a", "b", "c", "d"};
    std::vector<std::string> commits;
};

} // namespace

// Editing, each row shows its control (delete or insert) and, when it may move, its grip, taking
// their strips from the content; a finger dragging a grip carries the row down and lands it where
// it was let go; a tap on a delete control shows the confirmation, whose tap commits; a tap on an
// insert control commits at once.
TEST(PWTableViewControllerTest, EditingControlsAndGripsTakeFingers)
{
    FNVirtualClockScope clock;
    auto controller = std::make_shared<EditingRows>();
    auto window = windowShowing(controller, 480);
    const auto table = controller->tableView();
    table->setEditing(true);
    table->layoutIfNeeded();
    const auto row = [&](std::size_t section, std::size_t index) {
        return table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(index, section));
    };
    const auto settle = [&] {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::runUntilIdleForTesting();
        window->layoutBelowIfNeeded();
    };
    const auto centreOf = [&](const std::shared_ptr<PWView>& view) {
        const FNRect frame = window->convertRectFromView(view->bounds(), view.get());
        return FNPoint{frame.midX(), frame.midY()};
    };
    ASSERT_TRUE(row(0, 0) && row(1, 0));
    ASSERT_TRUE(row(0, 0)->_editingControl());
    ASSERT_TRUE(row(0, 0)->_reorderControl());
    EXPECT_FALSE(row(1, 0)->_reorderControl());
    EXPECT_EQ(row(0, 0)->contentView()->frame(), FNRect::make(PWTableViewCell::kEditingControlWidth, 0,
                                                              320 - PWTableViewCell::kEditingControlWidth - PWTableViewCell::kReorderControlWidth, 50));

    PWTouchInjector panel;
    const FNPoint grip = centreOf(row(0, 0)->_reorderControl());
    const auto carried = row(0, 0);
    const int finger = panel.touchDownAtPoint(grip);
    for (int step = 1; step <= 10; ++step) {
        FNRunLoopTesting::advanceTimeForTesting(0.02);
        panel.moveTouchToPoint(finger, {grip.x, grip.y + 11.0 * step});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    EXPECT_GT(carried->frame().origin.y, 80) << "the row rides under the finger";
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 0) << "the grip's drag is no scroll";
    panel.liftTouch(finger);
    settle();
    EXPECT_EQ(controller->names, (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(row(0, 2), carried);
    EXPECT_EQ(carried->frame().origin.y, 100);

    PWTouchInjector().tapAtPoint(centreOf(row(0, 1)->_editingControl()));
    settle();
    ASSERT_TRUE(row(0, 1)->_deleteConfirmationButton());
    EXPECT_EQ(row(0, 1)->_deleteConfirmationButton()->titleForState(0), "Delete");
    EXPECT_TRUE(controller->commits.empty()) << "nothing before the confirmation";
    PWTouchInjector().tapAtPoint(centreOf(row(0, 1)->_deleteConfirmationButton()));
    settle();
    PWTouchInjector().tapAtPoint(centreOf(row(1, 1)->_editingControl()));
    settle();
    EXPECT_EQ(controller->commits, (std::vector<std::string>{"1 0.1", "2 1.1"}));
    window->setHidden(true);
}

// Floating, a section's header stays at the top of what shows, over its rows, until the next
// section's start pushes it off; not floating, headers stay where their sections begin.
TEST(PWTableViewTest, FloatingHeadersStayAtTheTop)
{
    auto table = std::make_shared<PWTableView>(FNRect::make(0, 0, 320, 300));
    auto source = std::make_shared<RowsSource>();
    table->setDataSource(source);
    table->reloadData();
    table->setContentOffset({0, 100});
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 0) << "headers scroll with their rows until asked to float";

    table->_setHeaderAndFooterViewsFloat(true);
    table->layoutIfNeeded();
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 100);
    EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, 170);
    const auto& subviews = table->subviews();
    const auto header = std::find(subviews.begin(), subviews.end(), table->headerViewForSection(0));
    const auto row = std::find(subviews.begin(), subviews.end(), table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(2, 0)));
    ASSERT_TRUE(header != subviews.end() && row != subviews.end());
    EXPECT_GT(header - subviews.begin(), row - subviews.begin()) << "over its rows";

    table->setContentOffset({0, 160});
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 150) << "pushed up by the section's end";
    table->setContentOffset({0, 300});
    EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, 300);
    table->setContentOffset({0, 0});
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 0);
}
