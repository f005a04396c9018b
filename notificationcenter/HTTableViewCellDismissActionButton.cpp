/*
 * Shows a centred cross image, with optional separators along the top and bottom edges. The image
 * is made in the constructor but joins the view tree when the style is configured. Separators are
 * created and dropped on demand through one shared helper, and each change asks for a layout that
 * places them. The separator class has to be set before the first separator is switched on.
 */
#include "notificationcenter/HTTableViewCellDismissActionButton.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "hearthui/HTUIBulletinActions.h"
#include "hearthuiservices/HTUICommon.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "toolkit/PWImageView.h"

HTTableViewCellDismissActionButton::HTTableViewCellDismissActionButton()
{
    const int quality = HTGraphicsQuality();
    dismissImageView_ = std::make_shared<PWImageView>(HTNotificationsClearButton::compositeCircleXImageWithGraphicsQuality(quality));
    dismissImageView_->setUserInteractionEnabled(false);
    // At other quality levels the layer keeps its default grouping and the image is drawn without
    // a filter.
    if (quality == 100) {
        // The cross dodges the backdrop on its own, not as part of the button's group.
        layer()->setAllowsGroupBlending(false);
        layer()->setAllowsGroupOpacity(false);
        dismissImageView_->layer()->setCompositingFilter(kLYFilterColorDodgeBlendMode);
        dismissImageView_->setOpaque(false);
        dismissImageView_->setClipsToBounds(true);
    }
}

void HTTableViewCellDismissActionButton::_configureWithStyle(int style)
{
    _PWTableViewCellActionButton::_configureWithStyle(style);
    // A view joins its superview once it is owned.
    if (!dismissImageView_->superview())
        addSubview(dismissImageView_);
}

void HTTableViewCellDismissActionButton::setDrawsTopSeparator(bool draws)
{
    setDrawsSeparator(draws, drawsTopSeparator_, topSeparatorView_);
}

void HTTableViewCellDismissActionButton::setDrawsBottomSeparator(bool draws)
{
    setDrawsSeparator(draws, drawsBottomSeparator_, bottomSeparatorView_);
}

// Works for either edge: the caller passes that edge's flag and view by reference. The view exists
// only while its flag is on, so layout can test the pointer alone, and repeating a value changes
// nothing.
void HTTableViewCellDismissActionButton::setDrawsSeparator(bool draws, bool& flag, std::shared_ptr<HTNotificationSeparatorView>& view)
{
    if (draws == flag)
        return;
    flag = draws;
    if (draws) {
        FN_PARAMETER_ASSERT_TEXT(separatorClass_.has_value(), "separatorClass");
        view = separatorClass_->separatorForCurrentState();
        addSubview(view);
    } else if (view) {
        view->removeFromSuperview();
        view.reset();
    }
    setNeedsLayout();
}

FNSize HTTableViewCellDismissActionButton::sizeThatFits(FNSize size) const
{
    // The height asked for is passed through; only the width is the button's own choice.
    return {shouldUseNarrowWidth_ ? kNarrowWidth : HTBulletinCellButtonWidth, size.height};
}

void HTTableViewCellDismissActionButton::layoutSubviews()
{
    _PWTableViewCellActionButton::layoutSubviews();
    const FNRect bounds = this->bounds();
    dismissImageView_->sizeToFit();
    dismissImageView_->setCenter({HTFloatRoundForMainScreenScale(bounds.midX()), HTFloatRoundForMainScreenScale(bounds.midY())});
    // Separators keep their own hairline height.
    if (topSeparatorView_)
        topSeparatorView_->setFrame(FNRect::make(bounds.minX(), bounds.minY(), bounds.size.width, 0));
    if (bottomSeparatorView_) {
        // The bottom separator is placed up from the lower edge by its own height: 0.5 high in
        // bounds 60 high, it starts at 59.5.
        const double height = bottomSeparatorView_->bounds().size.height;
        bottomSeparatorView_->setFrame(FNRect::make(bounds.minX(), bounds.minY() + bounds.size.height - height, bounds.size.width, height));
    }
}
