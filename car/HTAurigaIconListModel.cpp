/*
 * Lets a page take anything but a folder; a null icon passes.
 */
#include "car/HTAurigaIconListModel.h"

#include "iconmodel/HTIcon.h"

bool HTAurigaIconListModel::allowsAddingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return !icon || !icon->isFolderIcon();
}
