#pragma once

#include "foundation/FNIndexPath.h"
#include "toolkit/PWScrollView.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class PWTableView;

// The index path of a table row: its section, then its row.
inline std::shared_ptr<FNIndexPath> PWIndexPathForRowInSection(std::size_t row, std::size_t section)
{
    return FNIndexPath::indexPathWithIndexes({section, row});
}
class PWColor;
class PWTableViewCell;
class PWTableViewHeaderFooterView;
class PWTableViewRowAction;

// How rows and sections come and go in a batch: fading (and the automatic choice and the middle)
// fades views in and out; right and left slide them in from and out to that side, top and bottom
// slide them down from above or up from below a row's height while fading; none swaps them at
// once. The rows and headers that stay move to their new places animated whatever the kind.
enum PWTableViewRowAnimation : int {
    PWTableViewRowAnimationFade = 0,
    PWTableViewRowAnimationRight = 1,
    PWTableViewRowAnimationLeft = 2,
    PWTableViewRowAnimationTop = 3,
    PWTableViewRowAnimationBottom = 4,
    PWTableViewRowAnimationNone = 5,
    PWTableViewRowAnimationMiddle = 6,
    PWTableViewRowAnimationAutomatic = 100,
};

enum PWTableViewCellEditingStyle : int {
    PWTableViewCellEditingStyleNone = 0,
    PWTableViewCellEditingStyleDelete = 1,
    PWTableViewCellEditingStyleInsert = 2,
};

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
    // Swipe to delete: whether the row may be swiped, the title of the confirmation button it
    // shows, and the edit once the button is tapped (style 1, delete).
    virtual bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath&) { return false; }
    virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(PWTableView&, const FNIndexPath&) { return "Delete"; }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(PWTableView&, int, const FNIndexPath&) {}
    // Swipe actions: the buttons a row that may be edited uncovers when a finger swipes it aside,
    // asked as its cell comes on screen (none: outside editing mode, a row whose editing style is
    // delete uncovers its delete confirmation, which commits the delete); and the start and end of
    // such a swipe.
    virtual std::optional<std::vector<std::shared_ptr<PWTableViewRowAction>>> tableViewEditActionsForRowAtIndexPath(PWTableView&,
                                                                                                             const FNIndexPath&)
    {
        return std::nullopt;
    }
    virtual void tableViewWillBeginSwipingRowAtIndexPath(PWTableView&, const FNIndexPath&) {}
    virtual void tableViewDidEndSwipingRowAtIndexPath(PWTableView&, const FNIndexPath&) {}
    // In editing mode: the control a row shows at its leading edge (0 none, 1 delete, 2 insert),
    // whether its reorder grip shows, where a row dragged over a proposed place would land, the
    // move itself once the finger lets go there, and the end of the drag at the landing place.
    virtual int tableViewEditingStyleForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath)
    {
        return tableViewCanEditRowAtIndexPath(table, indexPath) ? PWTableViewCellEditingStyleDelete : PWTableViewCellEditingStyleNone;
    }
    virtual bool tableViewCanMoveRowAtIndexPath(PWTableView&, const FNIndexPath&) { return false; }
    virtual std::shared_ptr<FNIndexPath> tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(PWTableView&,
                                                                                                        const FNIndexPath&,
                                                                                                        const FNIndexPath& proposed)
    {
        return FNIndexPath::indexPathWithIndexes({proposed.indexAtPosition(0), proposed.indexAtPosition(1)});
    }
    virtual void tableViewMoveRowAtIndexPathToIndexPath(PWTableView&, const FNIndexPath&, const FNIndexPath&) {}
    virtual void tableViewDidEndReorderingRowAtIndexPath(PWTableView&, const FNIndexPath&) {}
    // A row's cell comes on screen (placed in its frame), or leaves it before going back for reuse.
    virtual void tableViewWillDisplayCellForRowAtIndexPath(PWTableView&, const std::shared_ptr<PWTableViewCell>&, const FNIndexPath&) {}
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(PWTableView&, const std::shared_ptr<PWTableViewCell>&,
                                                                const FNIndexPath&)
    {
    }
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
    // A free view of the identifier; with none free, a new one of the kind registered for it
    // (made with the identifier), else none.
    std::shared_ptr<PWTableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    std::shared_ptr<PWTableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);
    // The kind of view a reuse identifier stands for; a later registration replaces an earlier one
    // and an empty one drops it.
    using CellClass = std::function<std::shared_ptr<PWTableViewCell>(const std::string& identifier)>;
    using HeaderFooterViewClass = std::function<std::shared_ptr<PWTableViewHeaderFooterView>(const std::string& identifier)>;
    void registerClassForCellReuseIdentifier(CellClass cellClass, const std::string& identifier);
    void registerClassForHeaderFooterViewReuseIdentifier(HeaderFooterViewClass viewClass, const std::string& identifier);

    std::size_t numberOfSections() const { return sections_.size(); }
    std::size_t numberOfRowsInSection(std::size_t section) const;
    // The shown view of a row or header, none past the end.
    std::shared_ptr<PWTableViewCell> cellForRowAtIndexPath(const FNIndexPath& indexPath) const;
    // The cells on screen, in row order.
    std::vector<std::shared_ptr<PWTableViewCell>> visibleCells() const;
    std::shared_ptr<PWTableViewHeaderFooterView> headerViewForSection(std::size_t section) const;
    FNRect rectForRowAtIndexPath(const FNIndexPath& indexPath) const;
    FNRect rectForHeaderInSection(std::size_t section) const;
    // The index path of the row under the point (in the table's content), none between rows.
    std::shared_ptr<FNIndexPath> indexPathForRowAtPoint(FNPoint point) const;
    // A tap on a row: highlight allowed, then selected. A finger down on a row highlights it (when
    // the data source allows) until it lifts, slides off or the content moves. A finger that goes down on a row and
    // lifts on it within 10 points, without the content having moved (no drag, no glide, no swipe
    // taking it) and outside editing mode does the same.
    void selectRowAtIndexPathFromTouch(const FNIndexPath& indexPath);
    void _unhighlightRowAnimated(bool animated);
    // Shows the editing accessories the data source asks for on a visible row and binds them.
    void _configureEditingControlsOfCell(const std::shared_ptr<PWTableViewCell>& cell, std::size_t row, std::size_t section);
    // A finger on a row's grip: the row follows it and, let go, lands where it was dropped.
    void _reorderDragOfCell(const std::shared_ptr<PWTableViewCell>& cell, const std::shared_ptr<FNIndexPath>& path, int state,
                            FNPoint point);
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    // The delete confirmation a tap on a row's editing control shows; tapping it commits the delete.
    const std::optional<std::string>& deleteConfirmationTitle() const { return deleteConfirmationTitle_; }
    void tapDeleteConfirmationButton();
    // A view under the last section, as wide as the table and as high as its own frame says when
    // set; the owner tells the table when that height changes.
    // Above the first section, as wide as the table, as high as its frame.
    const std::shared_ptr<PWView>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(const std::shared_ptr<PWView>& view);
    void tableHeaderHeightDidChangeToHeight(double height);
    const std::shared_ptr<PWView>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(const std::shared_ptr<PWView>& view);
    void tableFooterHeightDidChangeToHeight(double height);

    // The hairline under each row whose cell asks for one (none: no lines are drawn), and the
    // backdrop-overlay blend mode it draws with (0 plain source-over).
    const std::shared_ptr<PWColor>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const std::shared_ptr<PWColor>& color);
    virtual int _separatorBackdropOverlayBlendMode() const { return separatorBlendMode_; }
    virtual void _setSeparatorBackdropOverlayBlendMode(int mode);

    // Floating, a section's header stays at the top of the visible content while its rows scroll
    // under it, pushed up by the next section's header (off until set).
    bool _headerAndFooterViewsFloat() const { return headersFloat_; }
    void _setHeaderAndFooterViewsFloat(bool flag);
    // Editing mode: every row shows its editing control and, when it may move, its reorder grip.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing);
    // A tap on a row's editing control while editing: an insert commits at once (none answered),
    // a delete shows its confirmation (its title answered) as a swipe does.
    std::optional<std::string> tapEditingControlForRowAtIndexPathFromTouch(const FNIndexPath& indexPath);
    // A row's grip dragged over the proposed place and let go there, while editing: the data source
    // names where it lands and moves it; the table moves the row's view and answers the landing
    // place (none for a row that may not move).
    std::shared_ptr<FNIndexPath> dragRowAtIndexPathToProposedIndexPathFromTouch(const FNIndexPath& indexPath,
                                                                              const FNIndexPath& proposed);

    // Batch updates. Between begin and end (they nest), insertions are given at their indexes
    // after the batch, deletions, reloads and move sources at theirs before it; at the end the
    // table takes the data source's new counts, keeps the views of the rows and headers that stay,
    // asks cells only for the new rows that show, and asks every height again (so an empty batch
    // re-measures the table). Counts that do not add up to the data source's are logged and the
    // table reloads whole.
    void beginUpdates();
    void endUpdates();
    // The updates in one batch; the completion hears true once the batch's animations have run.
    void performBatchUpdatesCompletion(const std::function<void()>& updates, const std::function<void(bool finished)>& completion);
    void insertSectionsWithRowAnimation(const std::set<std::size_t>& sections, int animation);
    void deleteSectionsWithRowAnimation(const std::set<std::size_t>& sections, int animation);
    void moveSectionToSection(std::size_t section, std::size_t newSection);
    void insertRowsAtIndexPathsWithRowAnimation(const std::vector<std::shared_ptr<FNIndexPath>>& indexPaths, int animation);
    void deleteRowsAtIndexPathsWithRowAnimation(const std::vector<std::shared_ptr<FNIndexPath>>& indexPaths, int animation);
    void reloadRowsAtIndexPathsWithRowAnimation(const std::vector<std::shared_ptr<FNIndexPath>>& indexPaths, int animation);
    // The headers of the sections (indexes after the batch) are asked again; their rows stay.
    void reloadSectionHeaderFootersWithRowAnimation(const std::set<std::size_t>& sections, int animation);
    bool isUpdating() const { return updateDepth_ > 0; }
    // How many batches ended in a whole reload because their counts did not add up.
    unsigned _inconsistentBatchCount() const { return inconsistentBatches_; }

    // PWScrollView
    void setContentOffset(FNPoint offset) override;
    // PWView
    void setFrame(const FNRect& frame) override;
    void layoutSubviews() override;

    // A row's cell swiped aside uncovers the actions its data source offers; a sideways drag on it
    // is the row's before the table's. A row starting to swipe closes any other row left open, and
    // so does a drag of the table.
    void _setRowActionsForCellAtIndexPath(const std::shared_ptr<PWTableViewCell>& cell, const FNIndexPath& indexPath);
    void _closeRowsShowingActionsExcept(const PWTableViewCell* kept);
    // Where the cell shows now (rows move as others come and go), none when it is not shown.
    std::shared_ptr<FNIndexPath> _indexPathForCell(const PWTableViewCell* cell) const;
    void _setRowActionsForVisibleCells();

private:
    struct Row {
        std::shared_ptr<PWTableViewCell> cell;
        double y = 0, height = 0;
        // Comes in this way when its cell first shows.
        int appearance = PWTableViewRowAnimationNone;
        // Where a row that stays through a batch stood before it, until it has moved from there.
        std::optional<FNRect> movesFrom;
    };
    struct Section {
        std::shared_ptr<PWTableViewHeaderFooterView> header;
        double headerY = 0, headerHeight = 0;
        std::vector<Row> rows;
        // The header is to be asked of the data source (new or reloaded), fading in as it comes.
        bool asksHeader = false;
        int headerAppearance = PWTableViewRowAnimationNone;
        std::optional<FNRect> headerMovesFrom;
    };
    struct PendingUpdates {
        std::map<std::size_t, int> insertedSections, deletedSections;
        std::map<std::size_t, std::size_t> movedSections; // new index to old index
        std::map<std::pair<std::size_t, std::size_t>, int> insertedRows, deletedRows, reloadedRows; // (section, row)
        std::map<std::size_t, int> reloadedHeaders;
    };
    void applyUpdates(PendingUpdates updates);
    // The sections after the batch, built from the old ones; false when the counts do not add up.
    bool rebuildSections(const PendingUpdates& updates, PWTableViewDataSource& source, std::vector<Section>& rebuilt,
                         std::vector<std::pair<std::shared_ptr<PWView>, int>>& leaving);
    // Takes a view a batch let go away the given way, then gives it back for reuse.
    void animateOut(const std::shared_ptr<PWView>& view, int animation);
    // Slides the rows, headers and footer that stayed through a batch from where they stood.
    void moveStayingViews(const std::optional<FNRect>& footerFrom);
    void recycle();
    void recycleCell(std::shared_ptr<PWTableViewCell>& cell);
    void recycleHeader(std::shared_ptr<PWTableViewHeaderFooterView>& header);
    void placeViews();
    void styleSeparatorOfCell(PWTableViewCell& cell) const;
    // Asks for the cells of the rows that show and gives back those of rows that no longer do.
    void updateVisibleCells();

    std::weak_ptr<PWTableViewDataSource> dataSource_;
    std::optional<std::pair<std::size_t, std::size_t>> deleteConfirmationRow_; // (section, row)
    // The finger that went down on a row, the row, where it went down and the content offset then.
    std::weak_ptr<PWTouch> selectionTouch_;
    std::shared_ptr<FNIndexPath> selectionIndexPath_;
    FNPoint selectionStart_{};
    FNPoint selectionOffset_{};
    std::weak_ptr<PWTableViewCell> highlightedCell_;
    double reorderGrab_ = 0;
    bool headersFloat_ = false;
    // Places the headers of a floating table where the scroll leaves them.
    void _placeFloatingHeaders();
    std::optional<std::string> deleteConfirmationTitle_;
    std::vector<Section> sections_;
    std::map<std::string, std::vector<std::shared_ptr<PWTableViewCell>>> reusableCells_;
    std::map<std::string, std::vector<std::shared_ptr<PWTableViewHeaderFooterView>>> reusableHeaders_;
    std::map<std::string, CellClass> cellClasses_;
    std::map<std::string, HeaderFooterViewClass> headerFooterViewClasses_;
    unsigned updateDepth_ = 0;
    PendingUpdates pending_;
    unsigned inconsistentBatches_ = 0;
    bool editing_ = false;
    std::shared_ptr<PWView> tableHeaderView_;
    std::shared_ptr<PWView> tableFooterView_;
    std::shared_ptr<PWColor> separatorColor_;
    int separatorBlendMode_ = 0;
};
