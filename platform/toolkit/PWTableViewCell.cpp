#include "toolkit/PWTableViewCell.h"

#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <algorithm>
#include <cmath>

PWTableViewCell::PWTableViewCell(int style, std::optional<std::string> reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<PWView>())
{
    contentView_->setOpaque(false);
}

void PWTableViewCell::installContentViewIfNeeded()
{
    if (!contentView_->superview())
        insertSubviewAtIndex(contentView_, 0);
}

void PWTableViewCell::didMoveToSuperview()
{
    installContentViewIfNeeded();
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
    if (separatorStyle_ != 1 || !separatorColor_) {
        if (separatorView_)
            separatorView_->removeFromSuperview();
        separatorView_ = nullptr;
        return;
    }
    if (!separatorView_) {
        separatorView_ = std::make_shared<PWView>();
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
    const double hairline = 1.0 / std::max(1.0, screen ? screen->scale() : 1.0);
    const FNRect bounds = this->bounds();
    const double width = std::max(0.0, bounds.size.width - separatorInset_.left - separatorInset_.right);
    separatorView_->setFrame(FNRect::make(separatorInset_.left, bounds.size.height - hairline, width, hairline));
    bringSubviewToFront(separatorView_);
}

bool PWTableViewCell::_shouldReverseLayoutDirection() const
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

void PWTableViewCell::layoutSubviews()
{
    installContentViewIfNeeded();
    const double width = bounds().size.width, height = bounds().size.height;
    const bool reversed = _shouldReverseLayoutDirection();
    contentView_->setFrame(FNRect::make(reversed ? revealed_ : -revealed_, 0, width, height));
    layoutSeparatorView();
    if (!rowActionsView_)
        return;
    // Only the uncovered strip shows buttons: the content over them need not be opaque.
    rowActionsView_->setFrame(FNRect::make(reversed ? 0 : width - revealed_, 0, revealed_, height));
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
    explicit SwipeDelegate(std::weak_ptr<PWTableViewCell> cell) : cell_(std::move(cell)) {}
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override
    {
        auto cell = cell_.lock();
        if (!cell || cell->rowActions_.empty())
            return false;
        if (recognizer != cell->swipe_)
            return cell->revealed_ > 0;
        const FNPoint moved = cell->swipe_->translationInView(cell.get());
        // A closed row only opens: a drag the other way is left to what lies inside the row.
        const double toward = cell->_shouldReverseLayoutDirection() ? 1 : -1;
        if (cell->revealed_ <= 0 && toward * moved.x <= 0)
            return false;
        return std::abs(moved.x) > std::abs(moved.y);
    }

private:
    std::weak_ptr<PWTableViewCell> cell_;
};

double PWTableViewCell::rowActionsWidth() const
{
    double width = 0;
    for (const auto& action : rowActions_)
        if (const auto& button = action->button())
            width += button->sizeThatFits({0, bounds().size.height}).width;
    return width;
}

void PWTableViewCell::setRowActionsForIndexPath(std::vector<std::shared_ptr<PWTableViewRowAction>> actions,
                                                std::shared_ptr<FNIndexPath> indexPath)
{
    if (rowActionsView_) {
        rowActionsView_->removeFromSuperview();
        rowActionsView_.reset();
    }
    for (const auto& old : rowActions_)
        if (old->button())
            old->button()->removeTargetForControlEvents(this, PWControlEventTouchUpInside);
    revealed_ = 0;
    rowActions_ = std::move(actions);
    rowActionsIndexPath_ = std::move(indexPath);
    if (!rowActions_.empty()) {
        rowActionsView_ = std::make_shared<PWView>();
        rowActionsView_->setClipsToBounds(true);
        rowActionsView_->setOpaque(false);
        std::weak_ptr<PWTableViewCell> weakSelf = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
        for (std::size_t index = 0; index < rowActions_.size(); ++index) {
            auto& action = rowActions_[index];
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
        insertSubviewBelowSubview(rowActionsView_, contentView_);
        installSwipeRecognizersIfNeeded();
    }
    setNeedsLayout();
}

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
    contentView_->addGestureRecognizer(closingTap_);
}

void PWTableViewCell::handleSwipe(const std::shared_ptr<PWPanGestureRecognizer>& pan)
{
    // Positive toward opening: the content moves toward the leading edge.
    const double toward = _shouldReverseLayoutDirection() ? 1 : -1;
    const double width = rowActionsWidth();
    switch (pan->state()) {
    case PWGestureRecognizerState::Began:
        swipeStart_ = revealed_;
        if (swipingHandler_)
            swipingHandler_(true);
        // A finger catches a row still settling where it is now.
        contentView_->removeAllAnimations();
        if (rowActionsView_) {
            rowActionsView_->removeAllAnimations();
            for (const auto& button : rowActionsView_->subviews())
                button->removeAllAnimations();
        }
        [[fallthrough]];
    case PWGestureRecognizerState::Changed: {
        const double revealed = std::clamp(swipeStart_ + toward * pan->translationInView(this).x, 0.0, width);
        setRevealedAnimated(revealed, false);
        break;
    }
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Cancelled: {
        const double velocity = toward * pan->velocityInView(this).x;
        const bool open = velocity > kSwipeFlingVelocity || (velocity > -kSwipeFlingVelocity && revealed_ > width / 2);
        setRevealedAnimated(open ? width : 0, true);
        if (swipingHandler_)
            swipingHandler_(false);
        break;
    }
    default:
        break;
    }
}

void PWTableViewCell::setShowingRowActionsAnimated(bool showing, bool animated)
{
    setRevealedAnimated(showing && !rowActions_.empty() ? rowActionsWidth() : 0, animated);
}

void PWTableViewCell::setRevealedAnimated(double revealed, bool animated)
{
    revealed_ = revealed;
    setNeedsLayout();
    if (animated)
        PWView::animateWithDurationAnimations(kSwipeSettleDuration, [this] { layoutIfNeeded(); });
    else
        PWView::performWithoutAnimation([this] { layoutIfNeeded(); });
}

void PWTableViewCell::chooseRowAction(std::size_t index)
{
    if (index >= rowActions_.size())
        return;
    // The handler may refill or drop the row: keep what it is given alive through the call.
    auto keepAlive = std::static_pointer_cast<PWTableViewCell>(shared_from_this());
    const auto action = rowActions_[index];
    const auto indexPath = rowActionsIndexPath_;
    setShowingRowActionsAnimated(false, true);
    if (action->handler())
        action->handler()(action, indexPath);
}
