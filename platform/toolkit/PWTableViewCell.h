#pragma once

#include "foundation/FNIndexPath.h"
#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWButton;
class PWColor;
class PWControl;
class PWGestureRecognizer;
class PWPanGestureRecognizer;
class PWTableViewRowAction;

// A row of a table: a content view filling it that holds what the row shows, the inset of the
// separator under it, and whether the separators above and below reach across the whole width.
// A row given actions can be swiped toward its leading edge: the content slides aside over the
// actions' buttons, laid side by side from the trailing edge (the first action there), each as
// wide as it wants to be and as tall as the row. Let go past half their width, or flung, the
// row stays open; a tap on a button chooses its action and closes the row, a tap on the content
// closes it.
class PWTableViewCell : public PWView {
public:
    PWTableViewCell(int style, std::optional<std::string> reuseIdentifier);

    int style() const { return style_; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    FNEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(FNEdgeInsets insets);
    bool _hasFullLengthTopSeparator() const { return fullLengthTopSeparator_; }
    virtual void _setShouldHaveFullLengthTopSeparator(bool flag) { fullLengthTopSeparator_ = flag; }
    bool _hasFullLengthBottomSeparator() const { return fullLengthBottomSeparator_; }
    virtual void _setShouldHaveFullLengthBottomSeparator(bool flag) { fullLengthBottomSeparator_ = flag; }
    // Whether the row lays out right to left, as the application does.
    bool _shouldReverseLayoutDirection() const;

    // The actions the row shows when swiped, and the index path their handlers are given; none
    // closes the row and turns swiping off.
    void setRowActionsForIndexPath(std::vector<std::shared_ptr<PWTableViewRowAction>> actions,
                                   std::shared_ptr<FNIndexPath> indexPath);
    const std::vector<std::shared_ptr<PWTableViewRowAction>>& rowActions() const { return rowActions_; }
    // How far the content has slid aside, in points (0 closed).
    double rowActionsRevealedWidth() const { return revealed_; }
    double rowActionsWidth() const;
    bool isShowingRowActions() const { return !rowActions_.empty() && revealed_ >= rowActionsWidth(); }
    void setShowingRowActionsAnimated(bool showing, bool animated);
    // The recognizer of the row's swipe, once the row has had actions; a scrolling owner waits for
    // it to fail so that a sideways drag opens the row instead of scrolling.
    const std::shared_ptr<PWPanGestureRecognizer>& rowActionsSwipeGestureRecognizer() const { return swipe_; }
    // Told true when a finger starts swiping the closed row, and false once the row is closed
    // again (let go closed, closed by a tap, a chosen action, another row's swipe or its owner):
    // the swipe lasts while the row's actions show.
    void setRowActionsSwipingHandler(std::function<void(bool swiping)> handler) { swipingHandler_ = std::move(handler); }
    bool isSwipingRowActions() const { return swiping_; }

    // Editing mode's accessories: the control at the leading edge (0 none, 1 delete, 2 insert)
    // and the reorder grip at the trailing edge, each taking its width from the content; while a
    // delete waits for its confirmation, the confirmation button (of the title) stands in the
    // grip's place. The table sets them and hears a tap on the control or the button, and the grip
    // dragged (its recognizer's state and the finger's place in the table).
    static constexpr double kEditingControlWidth = 38;
    static constexpr double kReorderControlWidth = 38;
    void _setEditingStyleShowsReorderControl(int style, bool reorder);
    int _editingStyle() const { return editingStyle_; }
    bool _showsReorderControl() const { return showsReorderControl_; }
    void _setDeleteConfirmationTitle(std::optional<std::string> title);
    const std::shared_ptr<PWControl>& _editingControl() const { return editingControl_; }
    const std::shared_ptr<PWView>& _reorderControl() const { return reorderControl_; }
    const std::shared_ptr<PWButton>& _deleteConfirmationButton() const { return deleteConfirmationButton_; }
    const std::shared_ptr<PWPanGestureRecognizer>& _reorderPanGestureRecognizer() const { return reorderPan_; }
    void _setEditingControlHandlers(std::function<void()> controlTapped, std::function<void()> confirmed,
                                    std::function<void(int state, FNPoint point)> reorderDragged)
    {
        editingControlTapped_ = std::move(controlTapped);
        deleteConfirmed_ = std::move(confirmed);
        reorderDragged_ = std::move(reorderDragged);
    }

    // While a finger rests on the row, a shade lies under its content (none for a cell that draws
    // its own highlight by overriding).
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);
    // The shade while highlighted, made on first use.
    const std::shared_ptr<PWView>& _highlightView() const { return highlightView_; }

    // The table hands the cell out again for another row.
    virtual void prepareForReuse() {}
    // Where the table shows the row in its section (PWTableView::SectionLocation; 0 not shown).
    int sectionLocation() const { return sectionLocation_; }
    virtual void setSectionLocationAnimated(int location, bool /*animated*/) { sectionLocation_ = location; }
    // 0 none, 1 a single line under the row, drawn when the table gives the line a colour.
    int separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(int style);
    // The table's colour (none draws no line) and blend mode for the line.
    void _setSeparatorColorAndBlendMode(const std::shared_ptr<PWColor>& color, int blendMode);
    // The line under the row while one is drawn.
    const std::shared_ptr<PWView>& _separatorView() const { return separatorView_; }
    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    class SwipeDelegate;
    // The content view joins the cell once the cell is owned (in a table, or laid out).
    void installContentViewIfNeeded();
    void installSwipeRecognizersIfNeeded();
    void handleSwipe(const std::shared_ptr<PWPanGestureRecognizer>& pan);
    void chooseRowAction(std::size_t index);
    void setRevealedAnimated(double revealed, bool animated);
    void setSwiping(bool swiping);
    void updateSeparatorView();
    void layoutSeparatorView();

    const int style_;
    const std::optional<std::string> reuseIdentifier_;
    const std::shared_ptr<PWView> contentView_;
    FNEdgeInsets separatorInset_{};
    bool fullLengthTopSeparator_ = false;
    bool fullLengthBottomSeparator_ = false;
    std::vector<std::shared_ptr<PWTableViewRowAction>> rowActions_;
    std::shared_ptr<FNIndexPath> rowActionsIndexPath_;
    std::shared_ptr<PWView> rowActionsView_;
    std::shared_ptr<PWPanGestureRecognizer> swipe_;
    std::shared_ptr<PWGestureRecognizer> closingTap_;
    std::shared_ptr<SwipeDelegate> swipeDelegate_;
    std::function<void(bool)> swipingHandler_;
    double revealed_ = 0;
    double swipeStart_ = 0;
    bool swiping_ = false;
    bool fingerOnSwipe_ = false;
    bool highlighted_ = false;
    std::shared_ptr<PWView> highlightView_;
    int editingStyle_ = 0;
    bool showsReorderControl_ = false;
    std::shared_ptr<PWControl> editingControl_;
    std::shared_ptr<PWView> reorderControl_;
    std::shared_ptr<PWPanGestureRecognizer> reorderPan_;
    std::shared_ptr<PWButton> deleteConfirmationButton_;
    std::function<void()> editingControlTapped_;
    std::function<void()> deleteConfirmed_;
    std::function<void(int, FNPoint)> reorderDragged_;
    int sectionLocation_ = 0;
    int separatorStyle_ = 1;
    std::shared_ptr<PWColor> separatorColor_;
    int separatorBlendMode_ = 0;
    std::shared_ptr<PWView> separatorView_;
};
