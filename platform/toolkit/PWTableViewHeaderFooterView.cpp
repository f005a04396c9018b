/*
 * Keeps a content view stretched over the bounds, inserting it as the lowest subview on a
 * superview change or at layout.
 */
#include "toolkit/PWTableViewHeaderFooterView.h"

#include "toolkit/PWApplication.h"

PWTableViewHeaderFooterView::PWTableViewHeaderFooterView(std::optional<std::string> reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<PWView>())
{
    contentView_->setOpaque(false);
}

bool PWTableViewHeaderFooterView::_shouldReverseLayoutDirection() const
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

void PWTableViewHeaderFooterView::didMoveToSuperview()
{
    if (!contentView_->superview())
        insertSubviewAtIndex(contentView_, 0);
}

void PWTableViewHeaderFooterView::layoutSubviews()
{
    // Covers a layout that comes before didMoveToSuperview; the check prevents a second insertion.
    if (!contentView_->superview())
        insertSubviewAtIndex(contentView_, 0);
    contentView_->setFrame(bounds());
}
