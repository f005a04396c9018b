#include "toolkit/PWTableView.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <gtest/gtest.h>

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
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return 50; }
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView&, std::size_t) override
    {
        return std::make_shared<PWTableViewHeaderFooterView>("header");
    }
    double tableViewHeightForHeaderInSection(PWTableView&, std::size_t) override { return 20; }

    std::vector<std::size_t> rows{3, 40};
    int made = 0;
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
