#include "homescreen/HTIconViewMap.h"

#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"

namespace {

bool needsFolderIconView(const std::shared_ptr<HTIcon>& icon)
{
    return std::dynamic_pointer_cast<HTFolderIcon>(icon) != nullptr;
}

} // namespace

std::shared_ptr<HTIconView> HTIconViewMap::mappedIconViewForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const auto found = icon ? views_.find(icon) : views_.end();
    return found == views_.end() ? nullptr : found->second;
}

std::shared_ptr<HTIconView> HTIconViewMap::iconViewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (auto mapped = mappedIconViewForIcon(icon))
        return mapped;
    auto view = extraIconViewForIcon(icon);
    if (view)
        views_[icon] = view;
    return view;
}

std::shared_ptr<HTIconView> HTIconViewMap::extraIconViewForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    if (!icon || icon->isPlaceholder())
        return nullptr;
    std::shared_ptr<HTIconView> view =
        needsFolderIconView(icon) ? std::make_shared<HTFolderIconView>() : std::make_shared<HTIconView>();
    view->setIcon(icon);
    view->layoutIfNeeded();
    return view;
}

void HTIconViewMap::recycleViewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    const auto found = icon ? views_.find(icon) : views_.end();
    if (found == views_.end())
        return;
    const std::shared_ptr<HTIconView> view = found->second;
    views_.erase(found);
    view->removeFromSuperview();
}

void HTIconViewMap::recycleIconView(const std::shared_ptr<HTIconView>& view)
{
    if (!view)
        return;
    if (mappedIconViewForIcon(view->icon()) == view)
        recycleViewForIcon(view->icon());
    else
        view->removeFromSuperview();
}

bool HTIconViewMap::tryToReplaceIconWithIcon(const std::shared_ptr<HTIcon>& oldIcon, const std::shared_ptr<HTIcon>& newIcon)
{
    const std::shared_ptr<HTIconView> view = mappedIconViewForIcon(oldIcon);
    if (!view || !newIcon || newIcon->isPlaceholder() || needsFolderIconView(oldIcon) != needsFolderIconView(newIcon) ||
        mappedIconViewForIcon(newIcon))
        return false;
    view->swapInIcon(newIcon);
    views_.erase(oldIcon);
    views_[newIcon] = view;
    return true;
}
