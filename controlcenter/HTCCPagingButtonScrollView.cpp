/*
 * Lets the scroll view cancel touches on control-centre buttons and leaves the answer for other
 * views to the base class.
 */
#include "controlcenter/HTCCPagingButtonScrollView.h"

#include "hearthui/HTUIControlCenterButton.h"

bool HTCCPagingButtonScrollView::touchesShouldCancelInContentView(const std::shared_ptr<PWView>& view)
{
    return std::dynamic_pointer_cast<HTUIControlCenterButton>(view) != nullptr ||
           PWScrollView::touchesShouldCancelInContentView(view);
}
