#include "homescreen/HTFolderIconListView.h"

#include "iconmodel/HTIconSupport.h"

std::size_t HTFolderIconListView::maxVisibleIcons()
{
    return HTIconIsTabletDevice() ? 16 : 9;
}
