/*
 * Supplies a clear, screen-sized root view that never claims a touch for itself, so only its
 * subviews can be hit.
 */
#include "bulletins/HTBulletinRootViewController.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

std::shared_ptr<PWView> HTBulletinRootView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = PWView::hitTestWithEvent(point, event);
    // A null result from the base test never equals this view, so it is returned unchanged.
    return hit.get() == this ? nullptr : hit;
}

HTBulletinRootViewController::HTBulletinRootViewController(const std::shared_ptr<HTBulletinWindowController>& windowController)
    : windowController_(windowController)
{
}

void HTBulletinRootViewController::loadView()
{
    auto view = std::make_shared<HTBulletinRootView>(PWScreen::mainScreen()->bounds());
    view->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    view->setOpaque(false);
    setView(view);
}
