#include "statusbar/HTApplicationStatusBarStyle.h"

#include "core/HTCommon.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"

#include <memory>

void HTSetApplicationStatusBarStyle(long style)
{
    auto application = HTGlobalApplication();
    if (!application)
        return;
    application->setStatusBarStyleAnimated(style, false);
    // An alert may have left its own style on the bar; the application's style replaces it.
    auto window = PWStatusBarWindow::sharedStatusBarWindowIfExists();
    if (!window)
        return;
    const auto& bar = window->statusBar();
    const auto& current = bar->styleRequest();
    if (!current || current->style() != style)
        bar->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(style, current && current->isLegacy(),
                                                                       current ? current->legibilityStyle() : 0,
                                                                       current ? current->foregroundColor() : nullptr));
    // The overrides in effect (a double-height one among them) show over the style asked for.
    bar->forceUpdateStyleOverrides(false);
}
