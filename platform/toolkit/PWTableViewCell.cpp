#include "toolkit/PWTableViewCell.h"

#include "toolkit/PWApplication.h"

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

bool PWTableViewCell::_shouldReverseLayoutDirection() const
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

void PWTableViewCell::layoutSubviews()
{
    installContentViewIfNeeded();
    contentView_->setFrame(FNRect::make(0, 0, bounds().size.width, bounds().size.height));
}
