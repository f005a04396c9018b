#include "toolkit/PWNavigationItem.h"

#include "toolkit/PWNavigationBar.h"

void PWNavigationItem::setTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    changed();
}

void PWNavigationItem::setLeftBarButtonItem(std::shared_ptr<PWBarButtonItem> item)
{
    left_ = std::move(item);
    changed();
}

void PWNavigationItem::setRightBarButtonItem(std::shared_ptr<PWBarButtonItem> item)
{
    right_ = std::move(item);
    changed();
}

void PWNavigationItem::changed()
{
    if (auto bar = bar_.lock())
        bar->_navigationItemDidChange(*this);
}
