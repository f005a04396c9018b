#pragma once

#include "foundation/FNIndexPath.h"
#include "toolkit/PWScrollView.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PWTableView;

// The index path of a table row: its section, then its row.
inline std::shared_ptr<FNIndexPath> PWIndexPathForRowInSection(std::size_t row, std::size_t section)
{
    return FNIndexPath::indexPathWithIndexes({section, row});
}
class PWTableViewCell;
class PWTableViewHeaderFooterView;

// What a table shows: its sections, each with an optional header and its rows, and their heights.
class PWTableViewDataSource {
public:
    virtual ~PWTableViewDataSource() = default;
    virtual std::size_t numberOfSectionsInTableView(PWTableView&) = 0;
    virtual std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) = 0;
    virtual std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) = 0;
    virtual double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&) { return 44; }
    virtual std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView&, std::size_t) { return nullptr; }
    virtual double tableViewHeightForHeaderInSection(PWTableView&, std::size_t) { return 0; }
    // A row was tapped; the answer says whether it may highlight first.
    virtual bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath&) { return true; }
    virtual void tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath&) {}
};

// A vertical list of sections: each section's header, then its rows, one under the other across
// the table's width, scrolled as one content. Heights and headers are asked of the data source
// when the table reloads, cells only for the rows that show (and as scrolling shows more); the
// views it hands back are kept by reuse identifier and handed out again (dequeue). Where a section or row sits in its section is told to the cell
// (section location: 1 alone, 2 first, 3 middle, 4 last). Main thread only.
class PWTableView : public PWScrollView {
public:
    enum SectionLocation : int { Alone = 1, First = 2, Middle = 3, Last = 4 };

    PWTableView() = default;
    explicit PWTableView(const FNRect& frame) : PWScrollView(frame) {}

    std::shared_ptr<PWTableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PWTableViewDataSource>& dataSource) { dataSource_ = dataSource; }

    void reloadData();
    std::shared_ptr<PWTableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<PWTableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    std::size_t numberOfSections() const { return sections_.size(); }
    std::size_t numberOfRowsInSection(std::size_t section) const;
    // The shown view of a row or header, none past the end.
    std::shared_ptr<PWTableViewCell> cellForRowAtIndexPath(const FNIndexPath& indexPath) const;
    std::shared_ptr<PWTableViewHeaderFooterView> headerViewForSection(std::size_t section) const;
    FNRect rectForRowAtIndexPath(const FNIndexPath& indexPath) const;
    FNRect rectForHeaderInSection(std::size_t section) const;
    // The index path of the row under the point (in the table's content), none between rows.
    std::shared_ptr<FNIndexPath> indexPathForRowAtPoint(FNPoint point) const;
    // A tap on a row: highlight allowed, then selected.
    void selectRowAtIndexPathFromTouch(const FNIndexPath& indexPath);

    // PWScrollView
    void setContentOffset(FNPoint offset) override;
    // PWView
    void setFrame(const FNRect& frame) override;
    void layoutSubviews() override;

private:
    struct Row {
        std::shared_ptr<PWTableViewCell> cell;
        double y = 0, height = 0;
    };
    struct Section {
        std::shared_ptr<PWTableViewHeaderFooterView> header;
        double headerY = 0, headerHeight = 0;
        std::vector<Row> rows;
    };
    void recycle();
    void recycleCell(std::shared_ptr<PWTableViewCell>& cell);
    void placeViews();
    // Asks for the cells of the rows that show and gives back those of rows that no longer do.
    void updateVisibleCells();

    std::weak_ptr<PWTableViewDataSource> dataSource_;
    std::vector<Section> sections_;
    std::map<std::string, std::vector<std::shared_ptr<PWTableViewCell>>> reusableCells_;
    std::map<std::string, std::vector<std::shared_ptr<PWTableViewHeaderFooterView>>> reusableHeaders_;
};
