/*
 * Runs the ordinary hit test and turns a hit on this view itself into none; subview hits pass
 * unchanged.
 */
#include "hearthuiservices/HTInteractionPassThroughView.h"

std::shared_ptr<PWView> HTInteractionPassThroughView::hitTestWithEvent(FNPoint point,
                                                                       const std::shared_ptr<FNObject>& event)
{
    auto hit = PWView::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}
