#pragma once

#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"

#include <memory>

// The window of the application's own status bar: a strip along the top of the main screen at the
// status-bar level, holding the bar, whose alpha and touch flag say how it is shown. The
// application's status bar is this bar, so whoever hides or fades the one hides or fades what is drawn.
class PWStatusBarWindow : public PWWindow {
public:
    PWStatusBarWindow();

    // The process's one status-bar window, made on first use; it shows from the application's
    // first ask for its status bar until someone hides it.
    static std::shared_ptr<PWStatusBarWindow> sharedStatusBarWindow();
    static std::shared_ptr<PWStatusBarWindow> sharedStatusBarWindowIfExists();

    // The frame the window has when nothing insets it: the main screen's width, the bar's height.
    static FNRect statusBarWindowFrame();

    // Put into the window on first use (a view cannot join a window that is still being made).
    const std::shared_ptr<PWStatusBar>& statusBar();

private:
    const std::shared_ptr<PWStatusBar> statusBar_;
};
