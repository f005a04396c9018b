#pragma once

#include "lockscreen/HTLockOverlayContext.h"

#include <memory>
#include <string>

class HTAwayViewPluginController;
class HTLockScreenViewController;

// The lock overlay of an enabled plug-in (priority 2). While it is the shown overlay it hides the
// camera grabber, media controls and log-out button the plug-in does not allow, and switches the
// fingerprint sensor's matching off for a plug-in that does not want a finger to unlock.
class HTLockScreenPluginOverlayContext : public HTLockOverlayContext {
public:
    static constexpr std::uint32_t kPluginOverlayPriority = 2;

    static std::shared_ptr<HTLockScreenPluginOverlayContext>
    withPluginNamePluginControllerLockScreenViewController(const std::string& name,
                                                           const std::shared_ptr<HTAwayViewPluginController>& pluginController,
                                                           const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController);
    using HTLockOverlayContext::HTLockOverlayContext;

    static bool _pluginNeedsOverlay(const HTAwayViewPluginController& pluginController);
    bool disabledPlinthMatching() const { return disabledPlinthMatching_; }
    void setDisabledPlinthMatching(bool disabled) { disabledPlinthMatching_ = disabled; }

private:
    bool disabledPlinthMatching_ = false;
};
