/*
 * Lays the application's status bar out as a strip along the interface's top edge and keeps one
 * such window per process in a slot that a process-state reset empties. Changes of orientation,
 * insets or style all end in _layOut, which computes the strip in the interface's space, turns it
 * into portrait space, places the bar inside and posts a height change. Separately, a touch on a
 * lower window can be matched to the bar's tap recognizer, and the front window's controllers
 * decide whether the bar is hidden.
 */
#include "toolkit/PWStatusBarWindow.h"

#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWViewController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

#include <utility>

namespace {

std::shared_ptr<PWStatusBarWindow>& sharedWindow()
{
    static std::shared_ptr<PWStatusBarWindow> window;
    return window;
}

// The exchange empties the slot before the old window is retired, so the next
// sharedStatusBarWindow() makes a new one.
const FNProcessStateReset kResetStatusBarWindow([] { FNProcessState::retire(std::exchange(sharedWindow(), nullptr)); });

} // namespace

// The bar starts with no width; the closing _layOut sizes it and must come after orientation_ is
// set. With laidOutHeight_ still -1, this first layout posts no height change.
PWStatusBarWindow::PWStatusBarWindow() : statusBar_(std::make_shared<PWStatusBar>(FNRect{{0, 0}, {0, PWStatusBar::kHeight}}))
{
    setWindowLevel(PWWindowLevelStatusBar);
    auto application = PWApplication::sharedApplication();
    orientation_ = application ? application->statusBarOrientation() : 1;
    _layOut();
}

const std::shared_ptr<PWStatusBar>& PWStatusBarWindow::statusBar()
{
    if (!statusBar_->superview())
        addSubview(statusBar_);
    return statusBar_;
}

std::shared_ptr<PWGestureRecognizer> PWStatusBarWindow::_tapGestureRecognizerForTouchInBand(const PWTouch& touch)
{
    // Reads the slot directly, so a touch never creates the window.
    auto window = sharedWindow();
    auto under = touch.window();
    // A double-height band takes its touches itself; a window at or over the bar's level holds
    // its own top (a sheet with a bar of its own, an alert).
    if (!window || !under || under == window || window->isHidden() || window->alpha() <= 0 ||
        window->isUserInteractionEnabled() || under->windowLevel() >= window->windowLevel() ||
        under->screen() != window->screen())
        return nullptr;
    // The bar has no superview until statusBar() is first called, so until then no touch is
    // matched.
    const auto& bar = window->statusBar_;
    if (!bar->superview() || bar->isHidden() || bar->alpha() <= 0 || PWStatusBar::isCarStyle(bar->currentStyle()))
        return nullptr;
    // Tested in the bar's own coordinates, which keeps the test right when the bar is turned for
    // landscape.
    if (!bar->bounds().containsPoint(touch.locationInView(bar.get())))
        return nullptr;
    for (const auto& recognizer : bar->gestureRecognizers())
        if (std::dynamic_pointer_cast<PWTapGestureRecognizer>(recognizer))
            return recognizer;
    return nullptr;
}

void PWStatusBarWindow::setOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4 || orientation == orientation_)
        return;
    orientation_ = orientation;
    _layOut();
}

void PWStatusBarWindow::setEdgeInsets(const FNEdgeInsets& insets)
{
    if (insets == edgeInsets_)
        return;
    edgeInsets_ = insets;
    _layOut();
}

FNRect PWStatusBarWindow::interfaceFrame() const
{
    auto screen = PWScreen::mainScreen();
    const FNSize size = screen ? screen->bounds().size : FNSize{};
    const double width = PWWindowSizeForInterfaceOrientation(size, orientation_).width;
    const double height = PWStatusBar::heightForStyleOrientation(statusBar_->currentStyle(), orientation_);
    // An interface 1024 wide with a left inset of 512 gives a strip at x 512, 512 wide.
    return FNRect{{edgeInsets_.left, edgeInsets_.top},
                  {width - edgeInsets_.left - edgeInsets_.right, height - edgeInsets_.top - edgeInsets_.bottom}};
}

void PWStatusBarWindow::_statusBarStyleDidChange(double duration)
{
    _layOut(duration);
}

void PWStatusBarWindow::_layOut(double duration)
{
    auto screen = PWScreen::mainScreen();
    const FNSize reference = screen ? screen->bounds().size : FNSize{};
    statusBar_->setOrientation(orientation_);
    const FNRect inInterface = interfaceFrame();
    const FNRect frame = PWWindowConvertRectFromOrientationToOrientation(inInterface, orientation_, 1, reference);
    setFrame(frame);
    // The size is the interface's but the centre is the window's: in landscape a 480 by 20 strip
    // becomes a 20 by 480 frame, with its centre at (10, 240).
    PWWindowLayOutViewForInterfaceOrientation(*statusBar_, inInterface.size, {frame.size.width / 2, frame.size.height / 2},
                                              orientation_);
    // The bar only shows, but for a double-height band, which takes taps; other touches at the
    // top of the screen go to what lies beneath (the lock screen's and the centre's pulls).
    setUserInteractionEnabled(PWStatusBar::isDoubleHeightStyle(statusBar_->currentStyle()));
    // The new height is stored before posting, so an observer that causes another layout at that
    // height triggers no second post. Going from 20 to 40 posts once. The height is taken after
    // insets, so a changed top or bottom inset can post too.
    const double heightBefore = std::exchange(laidOutHeight_, inInterface.size.height);
    if (heightBefore >= 0 && inInterface.size.height != heightBefore)
        FNNotificationCenter::defaultCenter()->postNotificationName(
            PWApplicationStatusBarHeightChangedNotification, nullptr,
            FNValue::dictionary({{PWApplicationStatusBarHeightChangedDurationKey, duration}}));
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

void PWStatusBarWindow::_updateStatusBarForViewControllers()
{
    bool hidden = false;
    const auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(false, true);
    const auto screen = PWScreen::mainScreen();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if ((*window)->windowLevel() >= PWWindowLevelStatusBar || (*window)->screen() != screen || !(*window)->rootViewController())
            continue;
        // The first window that qualifies decides alone; if it has no answering controller, the
        // bar counts as wanted.
        if (auto answering = (*window)->rootViewController()->_effectiveStatusBarViewController())
            hidden = answering->prefersStatusBarHidden();
        break;
    }
    // The bar is touched only when the controllers' answer changes, so a hide set elsewhere stays
    // while the answer is the same.
    if (hidden == hiddenForViewControllers_)
        return;
    hiddenForViewControllers_ = hidden;
    statusBar_->setHidden(hidden);
}
