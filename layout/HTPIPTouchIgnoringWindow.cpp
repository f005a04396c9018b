/*
 * Turns a hit on the window itself into none, keeping hits inside it.
 */
#include "layout/HTPIPTouchIgnoringWindow.h"

std::shared_ptr<PWView> HTPIPTouchIgnoringWindow::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTWindow::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}
