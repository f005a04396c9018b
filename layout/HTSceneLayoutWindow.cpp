/*
 * Builds the transparent window that hosts a scene layout controller, and filters its hit tests.
 * The factory makes the controller the root view controller, and the other two methods find it
 * again through that root, so the window keeps no state of its own here. A hit counts only when it
 * lands on something inside the controller's scene container.
 */
#include "layout/HTSceneLayoutWindow.h"

#include "foundation/FNAssert.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWColor.h"

HTSceneLayoutWindow::HTSceneLayoutWindow(std::shared_ptr<PWScreen> screen, std::string debugName,
                                         std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::shared_ptr<SHScene> scene)
    : HTSecureWindow(std::move(screen), std::move(layoutStrategy), std::move(debugName), std::move(scene))
{
}

std::shared_ptr<HTSceneLayoutWindow> HTSceneLayoutWindow::windowWithLayoutController(
    const std::shared_ptr<HTSceneLayoutViewController>& controller, std::shared_ptr<PWScreen> screen,
    std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::shared_ptr<SHScene> scene)
{
    FN_PARAMETER_ASSERT(controller != nullptr);
    const auto& display = controller->display();
    // A controller without a display still gets a window: type -1 is passed to the name lookup
    // instead.
    auto window = std::make_shared<HTSceneLayoutWindow>(
        std::move(screen), FNFormat("HTSceneLayoutWindow-%@", SHSDisplay::_nameForDisplayType(display ? display->type() : -1)),
        std::move(layoutStrategy), std::move(scene));
    window->setRootViewController(controller);
    window->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    window->setOpaque(false);
    window->setWindowLevel(PWWindowLevelNormal);
    // Visibility is read once, at creation; this function does not follow later changes.
    window->setHidden(!controller->hasVisibleElements());
    return window;
}

std::shared_ptr<_HTSceneLayoutCoordinateSpace> HTSceneLayoutWindow::layoutCoordinateSpace() const
{
    // A root of another class, or no root, fails the cast and gives null.
    auto controller = std::dynamic_pointer_cast<HTSceneLayoutViewController>(rootViewController());
    return controller ? controller->coordinateSpace() : nullptr;
}

std::shared_ptr<PWView> HTSceneLayoutWindow::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTSecureWindow::hitTestWithEvent(point, event);
    if (!hit || hit.get() == this)
        return nullptr;
    // The layout controller's own full-window views are the window's backdrop, not its content.
    if (const auto& root = rootViewController()) {
        // Asking for the view only if loaded keeps a hit test from loading it.
        if (hit == root->viewIfLoaded())
            return nullptr;
        auto controller = std::dynamic_pointer_cast<HTSceneLayoutViewController>(root);
        if (controller && hit == controller->sceneContainerView())
            return nullptr;
    }
    return hit;
}
