#pragma once

#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"

#include <memory>

class PWGestureRecognizer;
class PWTouch;

// The window of the application's own status bar: a strip along the top edge of the interface at
// the status-bar level, holding the bar, whose alpha and touch flag say how it is shown. The
// application's status bar is this bar, so whoever hides or fades the one hides or fades what is drawn.
// The window turns with the interface: in landscape it lies along a long side of the screen, the
// bar turned inside it.
class PWStatusBarWindow : public PWWindow {
public:
    PWStatusBarWindow();

    // The process's one status-bar window, made on first use; it shows from the application's
    // first ask for its status bar until someone hides it.
    static std::shared_ptr<PWStatusBarWindow> sharedStatusBarWindow();
    static std::shared_ptr<PWStatusBarWindow> sharedStatusBarWindowIfExists();

    // The interface orientation the bar is laid out for (1 portrait, 2 upside down, 3 and 4
    // landscape); made with the application's.
    int orientation() const { return orientation_; }
    void setOrientation(int orientation);
    // How far the window keeps from the interface's sides, in the interface's space (a split
    // screen's bar covers one side only).
    const FNEdgeInsets& edgeInsets() const { return edgeInsets_; }
    void setEdgeInsets(const FNEdgeInsets& insets);
    // The window's frame in its interface's space: the interface's width, the bar's height (its
    // style's in the orientation), inset.
    FNRect interfaceFrame() const;
    // The bar took another style (over the duration): the window follows its height, telling
    // the application's observers of a new one, and takes taps while the style is double height.
    void _statusBarStyleDidChange(double duration);

    // Put into the window on first use (a view cannot join a window that is still being made).
    const std::shared_ptr<PWStatusBar>& statusBar();

    // The bar's tap for a finger going down in its band on a window beneath it, which the
    // single-height bar lets the touch reach (the pulls from the top start there): the tap hears
    // the finger beside that window's own recognizers and takes it only if it lifts where it
    // went down. nullptr when the bar does not show there or takes its own touches.
    static std::shared_ptr<PWGestureRecognizer> _tapGestureRecognizerForTouchInBand(const PWTouch& touch);

    // Asks the front window's controllers whether they want the bar hidden (the front window: the
    // frontmost visible one below the status-bar level on the main screen that has a root
    // controller), and hides or shows the bar for them. Asked again whenever a controller says
    // its answer changed and whenever a window shows or hides.
    void _updateStatusBarForViewControllers();
    bool _isStatusBarHiddenForViewControllers() const { return hiddenForViewControllers_; }

private:
    // Lays the window and its bar out; a new height is posted with the duration.
    void _layOut(double duration = 0);

    const std::shared_ptr<PWStatusBar> statusBar_;
    int orientation_ = 1;
    FNEdgeInsets edgeInsets_;
    // The height last laid out (none before the first layout).
    double laidOutHeight_ = -1;
    bool hiddenForViewControllers_ = false;
};
