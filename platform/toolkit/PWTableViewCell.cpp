/*
 * Builds a table row from layers of subviews and turns its state into their frames. State changes
 * such as a swipe offset, new accessories or new actions are stored in fields and followed by a
 * layout request, and layoutSubviews is where content, buttons and accessories get their places. A
 * swipe runs from the delegate's check through handleSwipe to setRevealedAnimated, which records
 * the offset and lays out, inside an animation when asked. Callbacks hold the cell weakly, and
 * setting up actions or editing controls needs a cell already owned by a shared_ptr.
 */
#include "toolkit/PWTableViewCell.h"

#include "compositing/LYLayer.h"

#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <algorithm>
#include <cmath>

// The content view is only created here; installContentViewIfNeeded puts it in the tree later. It
// is not opaque because the highlight shade and the action buttons lie beneath it.
PWTableViewCell::PWTableViewCell(int style, std::optional<std::string> reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<PWView>())
{
    contentView_->setOpaque(false);
}

void PWTableViewCell::installContentViewIfNeeded()
{
    // The check makes this cheap to repeat, so every path that needs the content view as a sibling
    // to insert under can call it first. Index 0 keeps it below views added earlier, such as the
    // separator.
    if (!contentView_->superview())
        insertSubviewAtIndex(contentView_, 0);
}

void PWTableViewCell::didMoveToSuperview()
{
    installContentViewIfNeeded();
    // A row taken off the table mid-swipe ends its swipe, so what it held (an awake screen) goes.
    if (!superview()) {
        // Cleared before setSwiping so that a later close is not mistaken for one with the finger
        // still down.
        fingerOnSwipe_ = false;
        setSwiping(false);
    }
}

void PWTableViewCell::setSeparatorStyle(int style)
{
    if (style == separatorStyle_)
        return;
    separatorStyle_ = style;
    updateSeparatorView();
}

void PWTableViewCell::setSeparatorInset(FNEdgeInsets insets)
{
    separatorInset_ = insets;
    layoutSeparatorView();
}

void PWTableViewCell::_setSeparatorColorAndBlendMode(const std::shared_ptr<PWColor>& color, int blendMode)
{
    separatorColor_ = color;
    separatorBlendMode_ = blendMode;
    updateSeparatorView();
}

void PWTableViewCell::updateSeparatorView()
{
    // A line needs both style 1 and a colour. A new cell has style 1 but no colour, so it draws
    // nothing until a colour arrives. Dropping the view here also makes layoutSeparatorView a
    // no-op.
    if (separatorStyle_ != 1 || !separatorColor_) {
        if (separatorView_)
            separatorView_->removeFromSuperview();
        separatorView_ = nullptr;
        return;
    }
    if (!separatorView_) {
        separatorView_ = std::make_shared<PWView>();
        // Touches on the line go to the row rather than stopping at this view.
        separatorView_->setUserInteractionEnabled(false);
        addSubview(separatorView_);
    }
    separatorView_->setBackgroundColor(separatorColor_);
    separatorView_->setDrawsAsBackdropOverlayWithBlendMode(separatorBlendMode_);
    layoutSeparatorView();
}

void PWTableViewCell::layoutSeparatorView()
{
    if (!separatorView_)
        return;
    // One pixel of the screen, along the bottom edge, over whatever the row shows.
    const auto screen = PWScreen::mainScreen();
    // At scale 2 the line is 0.5 points thick, so in a 44 point row it starts at 43.5. Without a
    // main screen, or with a scale below 1, it is 1 point, which also keeps the division away from
    // zero.
    const double hairline = 1.0 / std::max(1.0, screen ? screen->scale() : 1.0);
    const FNRect bounds = this->bounds();
    const double width = std::max(0.0, bounds.size.width - separatorInset_.left - separatorInset_.right);
    separatorView_->setFrame(FNRect::make(separatorInset_.left, bounds.size.height - hairline, width, hairline));
    // Accessories and action views may have been added after the line and would otherwise cover
    // it.
    bringSubviewToFront(separatorView_);
}

bool PWTableViewCell::_shouldReverseLayoutDirection() const
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

namespace {
constexpr double kHighlightFadeDuration = 0.3;
} // namespace

void PWTableViewCell::setHighlightedAnimated(bool highlighted, bool animated)
{
    // Repeating the current state does nothing. As the flag starts false, the shade is first made
    // by a call that highlights.
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    if (!highlightView_) {
        highlightView_ = std::make_shared<PWView>();
        highlightView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.5, 0.3));
        highlightView_->setUserInteractionEnabled(false);
        // Starts invisible; the apply step below is what shows it.
        highlightView_->setAlpha(0);
        installContentViewIfNeeded();
        insertSubviewBelowSubview(highlightView_, contentView_);
        // layoutSubviews gives the shade its frame, so layout is forced now, before the shade is
        // shown.
        setNeedsLayout();
        layoutIfNeeded();
    }
    // The closure owns the shade itself, so it does not depend on the cell or on highlightView_
    // staying the same.
    const auto shade = highlightView_;
    const auto apply = [shade, highlighted] { shade->setAlpha(highlighted ? 1 : 0); };
    // The shade comes at once under the finger and fades when it lifts.
    if (animated && !highlighted)
        PWView::animateWithDurationAnimations(kHighlightFadeDuration, apply);
    else
        PWView::performWithoutAnimation(apply);
}

namespace {

// A round control of the editing style: red with a bar to delete, green with a cross to insert.
std::shared_ptr<PWControl> pwEditingControlOfStyle(int style)
{
    auto control = std::make_shared<PWControl>();
    // 8 points on either side of the 22 point circle fill the 38 point control strip. The y of 0
    // is provisional: layoutSubviews centres the circle once the height is known.
    auto circle = std::make_shared<PWView>(FNRect::make(8, 0, 22, 22));
    circle->setUserInteractionEnabled(false);
    circle->layer()->setCornerRadius(11);
    circle->setBackgroundColor(style == 2 ? PWColor::colorWithRedGreenBlueAlpha(0.3, 0.85, 0.39, 1)
                                          : PWColor::colorWithRedGreenBlueAlpha(1, 0.23, 0.19, 1));
    control->addSubview(circle);
    auto bar = [&](FNRect frame) {
        auto stroke = std::make_shared<PWView>(frame);
        stroke->setUserInteractionEnabled(false);
        stroke->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
        circle->addSubview(stroke);
    };
    // Centred in the circle: 5 + 12 + 5 and 10 + 2 + 10 both make 22. The upright bar of the cross
    // is the same rectangle with its axes swapped.
    bar(FNRect::make(5, 10, 12, 2));
    if (style == 2)
        bar(FNRect::make(10, 5, 2, 12));
    return control;
}

// Three grey lines the finger takes the row by.
std::shared_ptr<PWView> pwReorderGrip()
{
    auto grip = std::make_shared<PWView>();
    for (int line = 0; line < 3; ++line) {
        // 10 + 18 + 10 fills the 38 point strip. All three start at y 0 and are spread apart by
        // layoutSubviews.
        auto stroke = std::make_shared<PWView>(FNRect::make(10, 0, 18, 1.5));
        stroke->setUserInteractionEnabled(false);
        stroke->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.62, 1));
        grip->addSubview(stroke);
    }
    return grip;
}

} // namespace

// Style and grip are compared separately, and each is torn down and rebuilt only when it changes,
// so repeating a call keeps the existing views and a drag in progress on the grip.
void PWTableViewCell::_setEditingStyleShowsReorderControl(int style, bool reorder)
{
    if (style != editingStyle_) {
        editingStyle_ = style;
        if (editingControl_)
            editingControl_->removeFromSuperview();
        editingControl_ = nullptr;
        // Any other style is stored but gets no control, and so takes no strip from the content.
        if (style == 1 || style == 2) {
            editingControl_ = pwEditingControlOfStyle(style);
            // The cell owns the control and the control owns this closure; a strong pointer would
            // form a cycle and keep the cell alive forever.
            std::weak_ptr<PWTableViewCell> weakSelf = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
            editingControl_->addTargetActionForControlEvents(
                editingControl_,
                [weakSelf](const std::shared_ptr<PWControl>&) {
                    if (auto self = weakSelf.lock(); self && self->editingControlTapped_)
                        self->editingControlTapped_();
                },
                PWControlEventTouchUpInside);
            addSubview(editingControl_);
        }
        // A confirmation belongs to the delete style alone, so leaving that style takes its button
        // away too.
        if (style != 1)
            _setDeleteConfirmationTitle(std::nullopt);
    }
    if (reorder != showsReorderControl_) {
        showsReorderControl_ = reorder;
        if (reorderControl_)
            reorderControl_->removeFromSuperview();
        reorderControl_ = nullptr;
        reorderPan_ = nullptr;
        if (reorder) {
            reorderControl_ = pwReorderGrip();
            reorderPan_ = std::make_shared<PWPanGestureRecognizer>();
            reorderPan_->setMaximumNumberOfTouches(1);
            std::weak_ptr<PWTableViewCell> weakSelf = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
            reorderPan_->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
                // The point is measured in the superview, so it does not shift when the row itself
                // is moved under the finger. The handler is looked up at each event, so it may be
                // set after the grip is made.
                auto self = weakSelf.lock();
                if (self && self->reorderDragged_)
                    self->reorderDragged_(int(recognizer->state()), recognizer->locationInView(self->superview()));
            });
            reorderControl_->addGestureRecognizer(reorderPan_);
            addSubview(reorderControl_);
        }
    }
    setNeedsLayout();
}

// The old button is always discarded, even for an equal title, and no title leaves none. The
// layout that follows resizes the content and hides or shows the grip.
void PWTableViewCell::_setDeleteConfirmationTitle(std::optional<std::string> title)
{
    if (deleteConfirmationButton_)
        deleteConfirmationButton_->removeFromSuperview();
    deleteConfirmationButton_ = nullptr;
    if (title) {
        deleteConfirmationButton_ = _PWTableViewCellActionButton::actionButtonWithStyle(1);
        deleteConfirmationButton_->setTitleForState(*title, PWControlStateNormal);
        std::weak_ptr<PWTableViewCell> weakSelf = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
        deleteConfirmationButton_->addTargetActionForControlEvents(
            deleteConfirmationButton_,
            [weakSelf](const std::shared_ptr<PWControl>&) {
                if (auto self = weakSelf.lock(); self && self->deleteConfirmed_)
                    self->deleteConfirmed_();
            },
            PWControlEventTouchUpInside);
        addSubview(deleteConfirmationButton_);
    }
    setNeedsLayout();
}

// Reads revealed_ and the accessories and derives every frame afresh, so it can run at any time.
// Running it inside an animation block is what makes the row slide.
void PWTableViewCell::layoutSubviews()
{
    installContentViewIfNeeded();
    const double fullWidth = bounds().size.width, height = bounds().size.height;
    const bool reversed = _shouldReverseLayoutDirection();
    // The editing accessories take their strips from the content.
    const double leading = editingControl_ ? kEditingControlWidth : 0;
    double trailing = reorderControl_ ? kReorderControlWidth : 0;
    if (deleteConfirmationButton_) {
        const double buttonWidth = std::ceil(deleteConfirmationButton_->sizeThatFits({0, height}).width);
        // Replaces the grip's width instead of adding to it, since the button stands in its place.
        // With a 320 point row, a delete control and a 75 point button, the content gets 320 - 38
        // - 75 = 207.
        trailing = buttonWidth;
        deleteConfirmationButton_->setFrame(FNRect::make(reversed ? 0 : fullWidth - buttonWidth, 0, buttonWidth, height));
    }
    if (editingControl_) {
        editingControl_->setFrame(FNRect::make(reversed ? fullWidth - leading : 0, 0, leading, height));
        // The circle is the control's only subview. In a 44 point row it sits at y 11.
        for (const auto& circle : editingControl_->subviews())
            circle->setFrame(FNRect::make(8, std::floor((height - 22) / 2), 22, 22));
    }
    if (reorderControl_) {
        reorderControl_->setHidden(deleteConfirmationButton_ != nullptr);
        reorderControl_->setFrame(FNRect::make(reversed ? 0 : fullWidth - kReorderControlWidth, 0, kReorderControlWidth, height));
        const auto& lines = reorderControl_->subviews();
        // Steps of 5 points around the middle: a 44 point row puts the lines at 16, 21 and 26.
        for (std::size_t line = 0; line < lines.size(); ++line)
            lines[line]->setFrame(FNRect::make(10, std::floor(height / 2) - 6 + 5.0 * double(line), 18, 1.5));
    }
    const double width = fullWidth - leading - trailing;
    // The content keeps its full width and only moves. Left to right with no accessories, 150
    // points revealed puts it at -150; right to left, at +150.
    contentView_->setFrame(FNRect::make((reversed ? trailing + revealed_ : leading - revealed_), 0, width, height));
    if (highlightView_)
        highlightView_->setFrame(FNRect::make(0, 0, width, height));
    layoutSeparatorView();
    if (!rowActionsView_)
        return;
    // Only the uncovered strip shows buttons: the content over them need not be opaque.
    rowActionsView_->setFrame(FNRect::make(reversed ? 0 : width - revealed_, 0, revealed_, height));
    // Take buttons of 80 and 70 points. Fully open, the strip is 150 wide and they stand at 70 and
    // 0. With 75 revealed they stand at -5 and -75, so just the last 75 points of the first one
    // show and the rest is clipped. Right to left, they stand at 0 and 80 from the start.
    double edge = reversed ? 0 : revealed_;
    for (const auto& action : rowActions_) {
        const auto& button = action->button();
        const double buttonWidth = button->sizeThatFits({0, height}).width;
        if (reversed) {
            button->setFrame(FNRect::make(edge, 0, buttonWidth, height));
            edge += buttonWidth;
        } else {
            edge -= buttonWidth;
            button->setFrame(FNRect::make(edge, 0, buttonWidth, height));
        }
    }
}

namespace {
// Flung faster than this toward either side, the row goes that way whatever its offset.
constexpr double kSwipeFlingVelocity = 300;
constexpr double kSwipeSettleDuration = 0.25;
} // namespace

// Lets the swipe begin only on rows with actions, and only for a drag more sideways than up or
// down, so the table still scrolls under a vertical drag.
class PWTableViewCell::SwipeDelegate : public FNObject, public PWGestureRecognizerDelegate {
public:
    // The cell owns this delegate, so the pointer back is weak.
    explicit SwipeDelegate(std::weak_ptr<PWTableViewCell> cell) : cell_(std::move(cell)) {}
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override
    {
        auto cell = cell_.lock();
        if (!cell || cell->rowActions_.empty())
            return false;
        // The closing tap shares this delegate. It may begin only while some of the actions show,
        // so taps on a closed row are left to others.
        if (recognizer != cell->swipe_)
            return cell->revealed_ > 0;
        const FNPoint moved = cell->swipe_->translationInView(cell.get());
        // A closed row only opens: a drag the other way is left to what lies inside the row.
        const double toward = cell->_shouldReverseLayoutDirection() ? 1 : -1;
        // Left to right, a closed row dragged by +10 gives -10 and is refused, while -10 gives 10
        // and goes on. An open row accepts either direction.
        if (cell->revealed_ <= 0 && toward * moved.x <= 0)
            return false;
        // An exact diagonal is not sideways enough and fails.
        return std::abs(moved.x) > std::abs(moved.y);
    }

private:
    std::weak_ptr<PWTableViewCell> cell_;
};

// Measures with the same height as layoutSubviews, so a fully open row uncovers exactly its
// buttons. No actions give 0.
double PWTableViewCell::rowActionsWidth() const
{
    double width = 0;
    for (const auto& action : rowActions_)
        if (const auto& button = action->button())
            width += button->sizeThatFits({0, bounds().size.height}).width;
    return width;
}

// Replaces the whole set and closes the row at once, without the settling animation. The old
// buttons are detached first, then the swipe state is reset, then the new buttons are wired up.
void PWTableViewCell::setRowActionsForIndexPath(std::vector<std::shared_ptr<PWTableViewRowAction>> actions,
                                                std::shared_ptr<FNIndexPath> indexPath)
{
    if (rowActionsView_) {
        rowActionsView_->removeFromSuperview();
        rowActionsView_.reset();
    }
    // An action keeps its button, and the same action may come back in the new list. Its old
    // target would then fire beside the new one, possibly with an outdated index.
    for (const auto& old : rowActions_)
        if (old->button())
            old->button()->removeTargetForControlEvents(this, PWControlEventTouchUpInside);
    revealed_ = 0;
    fingerOnSwipe_ = false;
    // Tells the handler before the list is replaced, so during that call rowActions() still
    // returns the old actions.
    setSwiping(false);
    rowActions_ = std::move(actions);
    rowActionsIndexPath_ = std::move(indexPath);
    if (!rowActions_.empty()) {
        rowActionsView_ = std::make_shared<PWView>();
        // Buttons keep their full width while the strip is narrower, so what runs past its edge
        // must be cut off.
        rowActionsView_->setClipsToBounds(true);
        rowActionsView_->setOpaque(false);
        std::weak_ptr<PWTableViewCell> weakSelf = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
        for (std::size_t index = 0; index < rowActions_.size(); ++index) {
            auto& action = rowActions_[index];
            // A button the action already has is kept as it is, including its title.
            if (!action->button()) {
                auto button = _PWTableViewCellActionButton::actionButtonWithStyle(action->style() == PWTableViewRowAction::Destructive ? 1 : 2);
                button->setTitleForState(action->title(), PWControlStateNormal);
                action->setButton(button);
            }
            action->button()->addTargetActionForControlEvents(
                shared_from_this(),
                [weakSelf, index](const std::shared_ptr<PWControl>&) {
                    if (auto self = weakSelf.lock())
                        self->chooseRowAction(index);
                },
                PWControlEventTouchUpInside);
            rowActionsView_->addSubview(action->button());
        }
        installContentViewIfNeeded();
        // Directly under the content view, which must therefore be a subview already; the content
        // covers the buttons until it slides away.
        insertSubviewBelowSubview(rowActionsView_, contentView_);
        installSwipeRecognizersIfNeeded();
    }
    setNeedsLayout();
}

// Runs once per cell. The recognizers stay when the actions are later removed, and the delegate
// then refuses them because the list is empty.
void PWTableViewCell::installSwipeRecognizersIfNeeded()
{
    if (swipe_)
        return;
    std::weak_ptr<PWTableViewCell> weakSelf = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
    swipeDelegate_ = std::make_shared<SwipeDelegate>(weakSelf);
    swipe_ = std::make_shared<PWPanGestureRecognizer>();
    swipe_->setMaximumNumberOfTouches(1);
    swipe_->setDelegate(swipeDelegate_);
    swipe_->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weakSelf.lock())
            self->handleSwipe(std::static_pointer_cast<PWPanGestureRecognizer>(recognizer));
    });
    addGestureRecognizer(swipe_);
    closingTap_ = std::make_shared<PWTapGestureRecognizer>();
    closingTap_->setDelegate(swipeDelegate_);
    closingTap_->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto self = weakSelf.lock())
            self->setShowingRowActionsAnimated(false, true);
    });
    // On the content view, not the cell, so a tap on an action button does not count as a tap to
    // close.
    contentView_->addGestureRecognizer(closingTap_);
}

void PWTableViewCell::handleSwipe(const std::shared_ptr<PWPanGestureRecognizer>& pan)
{
    // Positive toward opening: the content moves toward the leading edge.
    const double toward = _shouldReverseLayoutDirection() ? 1 : -1;
    const double width = rowActionsWidth();
    switch (pan->state()) {
    case PWGestureRecognizerState::Began:
        // Translation counts from the start of the drag, so the offset at that moment is the base:
        // an open row at 150 dragged back by 40 shows 110.
        swipeStart_ = revealed_;
        fingerOnSwipe_ = true;
        setSwiping(true);
        // A finger catches a row still settling where it is now.
        contentView_->removeAllAnimations();
        if (rowActionsView_) {
            rowActionsView_->removeAllAnimations();
            for (const auto& button : rowActionsView_->subviews())
                button->removeAllAnimations();
        }
        [[fallthrough]];
    case PWGestureRecognizerState::Changed: {
        // Stops dead at both ends. Reaching 0 here does not end the swipe, as fingerOnSwipe_ is
        // still set and the finger may open the row again.
        const double revealed = std::clamp(swipeStart_ + toward * pan->translationInView(this).x, 0.0, width);
        setRevealedAnimated(revealed, false);
        break;
    }
    case PWGestureRecognizerState::Ended:
    // A cancelled drag settles like a finished one, so the row is never left half open.
    case PWGestureRecognizerState::Cancelled: {
        const double velocity = toward * pan->velocityInView(this).x;
        // With 150 points of actions, a slow release at 60 closes and one at 80 opens. At a speed
        // of 350 toward opening even 10 points open it, and at 350 the other way even 140 close
        // it.
        const bool open = velocity > kSwipeFlingVelocity || (velocity > -kSwipeFlingVelocity && revealed_ > width / 2);
        // Must come before the call below, which reports the end of the swipe only when no finger
        // is on the row.
        fingerOnSwipe_ = false;
        setRevealedAnimated(open ? width : 0, true);
        break;
    }
    default:
        break;
    }
}

// Showing a row without actions closes it. Opening this way does not set swiping_, so the swiping
// handler hears nothing.
void PWTableViewCell::setShowingRowActionsAnimated(bool showing, bool animated)
{
    setRevealedAnimated(showing && !rowActions_.empty() ? rowActionsWidth() : 0, animated);
}

void PWTableViewCell::setSwiping(bool swiping)
{
    if (swiping_ == swiping)
        return;
    // Set before the handler runs, so a handler that closes the row again meets the check above
    // and does not recurse.
    swiping_ = swiping;
    // The handler may drop the row: the cell outlives the call (unless it is already going).
    auto keepAlive = weak_from_this().lock();
    if (swipingHandler_)
        swipingHandler_(swiping);
}

// The offset is stored before anything else, so the swiping handler, which may run next, already
// sees the row as closed. The layout then moves the views to match.
void PWTableViewCell::setRevealedAnimated(double revealed, bool animated)
{
    revealed_ = revealed;
    // Closed with no finger on it: the swipe is over.
    if (revealed <= 0 && !fingerOnSwipe_)
        setSwiping(false);
    setNeedsLayout();
    if (animated)
        PWView::animateWithDurationAnimations(kSwipeSettleDuration, [this] { layoutIfNeeded(); });
    else
        PWView::performWithoutAnimation([this] { layoutIfNeeded(); });
}

void PWTableViewCell::chooseRowAction(std::size_t index)
{
    // An index with no action behind it is ignored.
    if (index >= rowActions_.size())
        return;
    // The handler may refill or drop the row: keep what it is given alive through the call.
    auto keepAlive = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
    // Copies, not references: closing the row can run the swiping handler, and both it and the
    // action's handler may replace the list.
    const auto action = rowActions_[index];
    const auto indexPath = rowActionsIndexPath_;
    // Closing starts before the handler runs, so the handler finds revealed_ at 0. An action
    // without a handler just closes the row.
    setShowingRowActionsAnimated(false, true);
    if (action->handler())
        action->handler()(action, indexPath);
}
