#include "controlcenter/HTCCButtonLikeSectionSplitView.h"

#include "controlcenter/HTCCButtonLikeSectionView.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "toolkit/PWApplication.h"

#include <cmath>

namespace {

FNRect roundedToPixels(const FNRect& rect, double scale)
{
    const double x = HTFloatRoundForScale(rect.origin.x, scale);
    const double y = HTFloatRoundForScale(rect.origin.y, scale);
    return FNRect::make(x, y, HTFloatRoundForScale(rect.origin.x + rect.size.width, scale) - x,
                        HTFloatRoundForScale(rect.origin.y + rect.size.height, scale) - y);
}

} // namespace

HTCCButtonLikeSectionSplitView::HTCCButtonLikeSectionSplitView(const FNRect& frame)
    : HTControlCenterSectionView(frame), separatorWidth_(HTControlCenterContentView::defaultBreadthForOrientation(1))
{
}

HTCCButtonLikeSectionSplitView::~HTCCButtonLikeSectionSplitView() = default;

void HTCCButtonLikeSectionSplitView::_setSection(std::shared_ptr<HTCCButtonLikeSectionView>& slot, bool& hidden,
                                                 const std::shared_ptr<HTCCButtonLikeSectionView>& section)
{
    if (slot == section)
        return;
    if (slot)
        slot->removeFromSuperview();
    slot = section;
    if (slot)
        addSubview(slot);
    hidden = slot == nullptr;
    _updateLabelParameters();
    setNeedsLayout();
}

void HTCCButtonLikeSectionSplitView::setLeftSection(const std::shared_ptr<HTCCButtonLikeSectionView>& section)
{
    _setSection(leftSection_, leftHidden_, section);
}

void HTCCButtonLikeSectionSplitView::setRightSection(const std::shared_ptr<HTCCButtonLikeSectionView>& section)
{
    _setSection(rightSection_, rightHidden_, section);
}

void HTCCButtonLikeSectionSplitView::setLeftSectionHiddenAnimated(bool hidden, bool animated)
{
    if (leftHidden_ == hidden)
        return;
    leftHidden_ = hidden;
    _updateLabelParameters();
    _updateButtonsCorners();
    _relayoutAnimated(animated);
}

void HTCCButtonLikeSectionSplitView::setRightSectionHiddenAnimated(bool hidden, bool animated)
{
    if (rightHidden_ == hidden)
        return;
    rightHidden_ = hidden;
    _updateLabelParameters();
    _updateButtonsCorners();
    _relayoutAnimated(animated);
}

std::shared_ptr<HTCCButtonLikeSectionView> HTCCButtonLikeSectionSplitView::_viewForSectionSlot(int slot) const
{
    return slot == 0 ? leftSection_ : slot == 1 ? rightSection_ : nullptr;
}

bool HTCCButtonLikeSectionSplitView::_useLandscapeBehavior() const
{
    if (HTControlCenterIsTablet())
        return true;
    const int orientation = HTControlCenterActiveInterfaceOrientation();
    return orientation == 3 || orientation == 4;
}

FNEdgeInsets HTCCButtonLikeSectionSplitView::_landscapeInsetsForSection() const
{
    if (HTControlCenterIsTablet()) {
        const int orientation = HTControlCenterActiveInterfaceOrientation();
        return orientation == 3 || orientation == 4 ? FNEdgeInsets{13.5, 35.5, 13.5, 35.5} : FNEdgeInsets{13.5, 17, 13.5, 17};
    }
    const double height = HTControlCenterMainScreenHeight();
    if (height > 667)
        return {static_cast<float>(71.0 / 3), 17, 20, 17};
    if (height > 568)
        return {10.5, 17, 16, 17};
    return {11.5, 17, 16, 17};
}

FNRect HTCCButtonLikeSectionSplitView::_frameForSectionSlot(int slot) const
{
    const FNRect b = bounds();
    const double scale = HTControlCenterMainScreenScale();
    const double s = separatorWidth_;
    const double h = HTFloatFloorForScale((b.size.width - s) / 2, scale);
    const bool both = !leftHidden_ && !rightHidden_;
    if (_useLandscapeBehavior()) {
        const FNEdgeInsets insets = _landscapeInsetsForSection();
        const FNRect r = FNRect::make(b.origin.x + insets.left, b.origin.y + insets.top, b.size.width - insets.left - insets.right,
                                      b.size.height - insets.top - insets.bottom);
        FNRect rect = r;
        if (both || (slot == 1 && rightHidden_) || (slot == 0 && leftHidden_))
            rect = FNRect::make(slot == 0 ? r.origin.x : h + s, r.origin.y, h - insets.left, r.size.height);
        return roundedToPixels(rect, scale);
    }
    if (both)
        return slot == 0 ? FNRect::make(0, 0, h, b.size.height) : FNRect::make(h + s, 0, h, b.size.height);
    const bool hidden = slot == 0 ? leftHidden_ : rightHidden_;
    if (!hidden)
        return b;
    return slot == 0 ? FNRect::make(b.minX() - h - s, 0, h, b.size.height) : FNRect::make(b.size.width + s, 0, h, b.size.height);
}

void HTCCButtonLikeSectionSplitView::layoutSubviews()
{
    HTControlCenterSectionView::layoutSubviews();
    if (leftSection_)
        leftSection_->setFrame(_frameForSectionSlot(0));
    if (rightSection_)
        rightSection_->setFrame(_frameForSectionSlot(1));
}

void HTCCButtonLikeSectionSplitView::_updateLabelParameters()
{
    const int lines = !leftHidden_ && !rightHidden_ ? 2 : 1;
    for (const auto& section : {leftSection_, rightSection_})
        if (section)
            section->setNumberOfLines(lines);
}

void HTCCButtonLikeSectionSplitView::_updateButtonsCorners()
{
    using View = HTCCButtonLikeSectionView;
    if (leftHidden_) {
        if (rightSection_)
            rightSection_->setRoundCorners(View::kAllCorners);
    } else if (rightHidden_) {
        if (leftSection_)
            leftSection_->setRoundCorners(View::kAllCorners);
    } else {
        if (leftSection_)
            leftSection_->setRoundCorners(View::kCornerTopLeft | View::kCornerBottomLeft);
        if (rightSection_)
            rightSection_->setRoundCorners(View::kCornerTopRight | View::kCornerBottomRight);
    }
}

void HTCCButtonLikeSectionSplitView::_applyHiddenFlags()
{
    if (leftSection_)
        leftSection_->setHidden(leftHidden_);
    if (rightSection_)
        rightSection_->setHidden(rightHidden_);
}

void HTCCButtonLikeSectionSplitView::_relayoutAnimated(bool animated)
{
    const bool landscape = _useLandscapeBehavior();
    if (!landscape) {
        // A half coming back shows first, so that it slides in from where it waits.
        if (leftSection_ && !leftHidden_)
            leftSection_->setHidden(false);
        if (rightSection_ && !rightHidden_)
            rightSection_->setHidden(false);
    }
    std::weak_ptr<HTCCButtonLikeSectionSplitView> weakSelf =
        std::static_pointer_cast<HTCCButtonLikeSectionSplitView>(shared_from_this());
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        animated ? 0.4 : 0, 0, 0,
        [weakSelf, landscape] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (landscape)
                PWView::performWithoutAnimation([&] {
                    self->_applyHiddenFlags();
                    if (PWApplication::userInterfaceLayoutDirectionIsRightToLeft() && self->rightSection_)
                        self->rightSection_->prepareBackgroundLayerForAnimation();
                });
            self->setNeedsLayout();
            self->layoutIfNeeded();
        },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock())
                self->_applyHiddenFlags();
        });
    // Without animation the halves take their state now, not on the next turn.
    if (!animated)
        _applyHiddenFlags();
}
