/*
 * Chooses the view class that draws an icon's image at a location. A folder icon asks
 * hasFolderIconView() first, so its folder class wins even on the car display; otherwise the plain
 * icon's choice applies.
 */
#include "iconmodel/HTIcon.h"

#include "car/HTAurigaIconImageView.h"
#include "homescreen/icons/HTFolderIconImageView.h"
#include "homescreen/icons/HTIconImageView.h"
#include "iconmodel/HTFolderIcon.h"
#include "homescreen/lists/HTReusableViewMap.h"
#include "iconmodel/HTIconSupport.h"

HTViewClass HTIcon::iconImageViewClassForLocation(int location) const
{
    if (location == HTIconLocationCarDisplay)
        return HTViewClass::of<HTAurigaIconImageView>();
    return HTViewClass::of<HTIconImageView>();
}

HTViewClass HTFolderIcon::iconImageViewClassForLocation(int location) const
{
    if (hasFolderIconView())
        return HTViewClass::of<HTFolderIconImageView>();
    return HTIcon::iconImageViewClassForLocation(location);
}
