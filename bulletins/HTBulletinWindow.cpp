/*
 * Lets the notification window lie over the whole screen without blocking it, and ties its right
 * to the key to the controller's current key clients.
 */
#include "bulletins/HTBulletinWindow.h"

#include "bulletins/HTBulletinWindowController.h"

HTBulletinWindow::HTBulletinWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<PWViewController> rootViewController,
                                   const std::shared_ptr<HTBulletinWindowController>& controller, std::shared_ptr<SHScene> scene)
    : HTWindow(HTWindowClass::of<HTBulletinWindow>(), std::move(screen), nullptr, "HTBulletinWindow",
               std::move(rootViewController), std::move(scene)),
      controller_(controller)
{
}

bool HTBulletinWindow::_canBecomeKeyWindow() const
{
    // The controller owns the window, so the window holds it weakly to avoid a cycle; once the
    // controller has gone, the key is refused.
    auto controller = controller_.lock();
    return controller && controller->_hasKeyWindowClients();
}

std::shared_ptr<PWView> HTBulletinWindow::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTWindow::hitTestWithEvent(point, event);
    // The window itself is clear: a touch on it belongs to the window below.
    if (hit.get() == this)
        return nullptr;
    return hit;
}
