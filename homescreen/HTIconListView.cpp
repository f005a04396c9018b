#include "homescreen/HTIconListView.h"

#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"

namespace {

int layoutDirection = 0;

} // namespace

HTIconListView::HTIconListView(std::shared_ptr<HTIconListModel> model, std::int32_t rows, std::int32_t columns,
                               const FNRect& frame)
    : PWView(frame), model_(std::move(model)), rows_(rows), columns_(columns)
{
}

int HTIconListView::userInterfaceLayoutDirection() { return layoutDirection; }

void HTIconListView::setUserInterfaceLayoutDirection(int direction) { layoutDirection = direction; }

std::vector<std::shared_ptr<HTIcon>> HTIconListView::visibleIcons() const
{
    std::vector<std::shared_ptr<HTIcon>> icons;
    for (const auto& icon : model_->icons())
        if (!icon->isPlaceholder())
            icons.push_back(icon);
    return icons;
}

std::shared_ptr<HTIconView> HTIconListView::viewForIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon || !containsIcon(icon))
        return nullptr;
    auto& view = views_[icon.get()];
    if (!view) {
        if (std::dynamic_pointer_cast<HTFolderIcon>(icon))
            view = std::make_shared<HTFolderIconView>(icon);
        else
            view = std::make_shared<HTIconView>(icon);
        view->layoutIfNeeded();
        addSubview(view);
        const FNPoint origin = originForCoordinate(coordinateForIcon(icon));
        view->setFrame(FNRect{origin, HTIconView::defaultIconViewSize()});
    }
    return view;
}

bool HTIconListView::containsIcon(const std::shared_ptr<HTIcon>& icon) const { return icon && model_->containsIcon(icon); }

std::size_t HTIconListView::indexOfIcon(const std::shared_ptr<HTIcon>& icon) const { return model_->indexForIcon(icon); }

HTIconCoordinate HTIconListView::coordinateForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const std::size_t index = icon ? model_->indexForIcon(icon) : kHTIconIndexNotFound;
    if (index == kHTIconIndexNotFound || columns_ <= 0)
        return {};
    return {std::int32_t(index / std::size_t(columns_)) + 1, std::int32_t(index % std::size_t(columns_)) + 1};
}

FNPoint HTIconListView::originForCoordinate(HTIconCoordinate coordinate) const
{
    const FNSize icon = HTIconView::defaultIconViewSize();
    const double gap = columns_ > 1 ? (bounds().size.width - 2 * kSideInset - columns_ * icon.width) / (columns_ - 1) : 0;
    const std::int32_t column = layoutDirection == 1 ? columns_ - coordinate.col + 1 : coordinate.col;
    return {kSideInset + (column - 1) * (icon.width + gap), kTopInset + (coordinate.row - 1) * kRowPitch};
}

FNPoint HTIconListView::centerForIconCoordinate(HTIconCoordinate coordinate) const
{
    const FNPoint origin = originForCoordinate(coordinate);
    const FNSize image = HTIconView::defaultIconImageSize();
    return {origin.x + image.width / 2, origin.y + image.height / 2};
}

FNPoint HTIconListView::centerForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return centerForIconCoordinate(coordinateForIcon(icon));
}

void HTIconListView::setLayoutDelegate(const std::shared_ptr<HTIconListLayoutDelegate>& delegate)
{
    layoutDelegate_ = delegate;
    if (!delegate)
        layoutIconsNow();
}

void HTIconListView::layoutIconsNow()
{
    auto delegate = layoutDelegate();
    for (const auto& icon : visibleIcons()) {
        auto view = viewForIcon(icon);
        if (view->superview().get() != this) {
            if (delegate) {
                delegate->iconListViewWouldHaveMovedIcon(*this, icon);
                continue;
            }
            addSubview(view);
        }
        view->setFrame(FNRect{originForCoordinate(coordinateForIcon(icon)), HTIconView::defaultIconViewSize()});
    }
}
