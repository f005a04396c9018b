#include "toolkit/PWStatusBarWindow.h"

#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"

#include "foundation/FNProcessState.h"

#include <utility>

namespace {

std::shared_ptr<PWStatusBarWindow>& sharedWindow()
{
    static std::shared_ptr<PWStatusBarWindow> window;
    return window;
}

const FNProcessStateReset kResetStatusBarWindow([] { FNProcessState::retire(std::exchange(sharedWindow(), nullptr)); });

} // namespace

PWStatusBarWindow::PWStatusBarWindow() : statusBar_(std::make_shared<PWStatusBar>(FNRect{{0, 0}, statusBarWindowFrame().size}))
{
    setWindowLevel(PWWindowLevelStatusBar);
    setFrame(statusBarWindowFrame());
    // The bar only shows; touches at the top of the screen go to what lies beneath.
    setUserInteractionEnabled(false);
}

const std::shared_ptr<PWStatusBar>& PWStatusBarWindow::statusBar()
{
    if (!statusBar_->superview())
        addSubview(statusBar_);
    return statusBar_;
}

FNRect PWStatusBarWindow::statusBarWindowFrame()
{
    auto screen = PWScreen::mainScreen();
    const double width = screen ? screen->bounds().size.width : 0;
    return FNRect{{0, 0}, {width, PWStatusBar::kHeight}};
}

std::shared_ptr<PWStatusBarWindow> PWStatusBarWindow::sharedStatusBarWindow()
{
    auto& window = sharedWindow();
    if (!window)
        window = std::make_shared<PWStatusBarWindow>();
    return window;
}

std::shared_ptr<PWStatusBarWindow> PWStatusBarWindow::sharedStatusBarWindowIfExists()
{
    return sharedWindow();
}
