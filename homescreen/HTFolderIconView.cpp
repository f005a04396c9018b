#include "homescreen/HTFolderIconView.h"

#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTFolderIconListView.h"
#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "homescreen/HTIconGridImage.h"
#include "homescreen/icons/HTIconImageView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconListModel.h"

#include <algorithm>
#include <stdexcept>

std::shared_ptr<HTFolderIcon> HTFolderIconView::folderIcon() const
{
    return std::dynamic_pointer_cast<HTFolderIcon>(icon());
}

std::shared_ptr<HTFolder> HTFolderIconView::folder() const
{
    auto icon = folderIcon();
    return icon ? icon->folder() : nullptr;
}

void HTFolderIconView::setShouldRasterizeImageView(bool flag)
{
    if (const std::shared_ptr<HTIconImageView>& imageView = iconImageView())
        imageView->layer()->setShouldRasterize(flag);
}

std::string HTFolderIconView::description() const
{
    return FNFormat("%@ Folder: %@", HTIconView::description(), folder());
}

void HTFolderIconView::_setIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated)
{
    if (icon && !std::dynamic_pointer_cast<HTFolderIcon>(icon))
        throw std::invalid_argument("HTFolderIconView's icon must be an HTFolderIcon");
    HTIconView::_setIconAnimated(icon, animated);
}

void HTFolderIconView::_applyEditingStateAnimated(bool animated)
{
    HTIconView::_applyEditingStateAnimated(animated);
    if (isEditing())
        scrollToFirstGapAnimated(animated);
    else
        scrollToTopOfFirstPageAnimated(animated);
}

FNRect HTFolderIconView::visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const
{
    // The grid of the first page sits in the middle of the image.
    const std::size_t cells = HTFolderIconListView::maxVisibleIcons();
    const FNRect cell = HTIconGridImage::rectAtIndexMaxCount(index, cells);
    const FNSize grid = HTIconGridImage::sizeForNumberOfRows(HTIconGridImage::numberOfRowsForNumberOfCells(cells));
    const FNSize image = iconImageVisibleSize();
    return FNRect::make(cell.origin.x + (image.width - grid.width) / 2, cell.origin.y + (image.height - grid.height) / 2,
                        cell.size.width, cell.size.height);
}

void HTFolderIconView::prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(
    const std::shared_ptr<HTFloatyFolderView>& view, bool allowFolderInteraction)
{
    setAllowsJitter(false);
    floatyFolderView_ = view;
    allowsFolderInteraction_ = allowFolderInteraction;
}

void HTFolderIconView::setFloatyFolderCrossfadeFraction(double fraction)
{
    crossfadeFraction_ = fraction;
    setIconAccessoryAlpha(1 - fraction);
    setIconLabelAlpha(1 - fraction);
}

void HTFolderIconView::cleanupAfterFloatyFolderCrossfade()
{
    setAllowsJitter(true);
    setFloatyFolderCrossfadeFraction(0);
    floatyFolderView_.reset();
    allowsFolderInteraction_ = false;
}

void HTFolderIconView::scrollToTopOfPageAnimated(std::size_t page, bool)
{
    auto folder = this->folder();
    const std::size_t pages = folder ? folder->listCount() : 0;
    visibleMiniIconListIndex_ = pages == 0 ? 0 : std::min(page, pages - 1);
}

void HTFolderIconView::scrollToFirstGapAnimated(bool animated)
{
    auto folder = this->folder();
    std::size_t page = 0;
    if (folder)
        for (std::size_t index = 0; index < folder->listCount(); ++index)
            if (!folder->listAtIndex(index)->isFull()) {
                page = index;
                break;
            }
    scrollToTopOfPageAnimated(page, animated);
}
