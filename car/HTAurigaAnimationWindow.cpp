/*
 * Returns no view from every hit test, whatever the point.
 */
#include "car/HTAurigaAnimationWindow.h"

std::shared_ptr<PWView> HTAurigaAnimationWindow::hitTestWithEvent(FNPoint, const std::shared_ptr<FNObject>&)
{
    return nullptr;
}
