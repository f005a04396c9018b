/*
 * Builds the car's full-screen alert window, sets its level and makes it the delegate of its own
 * alert window controller.
 */
#include "car/HTAurigaAlertWindow.h"


// The base takes the layout strategy last, while this constructor takes it third, so the arguments
// change order here.
HTAurigaAlertWindow::HTAurigaAlertWindow(std::shared_ptr<PWScreen> screen,
                                         std::shared_ptr<HTAlertWindowViewController> rootViewController,
                                         std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                                         std::shared_ptr<SHScene> scene)
    : HTAurigaBackForwardingWindow<HTAlertWindow>(std::move(screen), std::move(rootViewController), std::move(debugName),
                                                  std::move(scene), std::move(layoutStrategy))
{
    setWindowLevel(windowLevel());
}

std::shared_ptr<HTAurigaAlertWindow> HTAurigaAlertWindow::withScreenRootViewControllerLayoutStrategyDebugNameScene(
    std::shared_ptr<PWScreen> screen, std::shared_ptr<HTAlertWindowViewController> rootViewController,
    std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName, std::shared_ptr<SHScene> scene)
{
    auto window = HTWindow::make<HTAurigaAlertWindow>(std::move(screen), std::move(rootViewController), std::move(layoutStrategy),
                                                      std::move(debugName), std::move(scene));
    // The delegate is the window's own shared pointer, which is at hand only after make returns; a
    // window built by the constructor alone has no delegate set here.
    window->alertWindowController()->setAlertWindowViewControllerDelegate(window);
    return window;
}

double HTAurigaAlertWindow::windowLevel()
{
    return PWWindowLevelNormal + 2;
}
