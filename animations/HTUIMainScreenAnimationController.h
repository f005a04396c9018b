#pragma once

#include "animations/HTUIWorkspaceAnimationController.h"

#include <functional>
#include <memory>

class GWUIAnimationFactory;
class HTMainDisplaySceneLayoutViewController;

// The reason main-screen transitions suspend motion effects under.
inline constexpr const char* HTMainScreenTransactionAnimationMotionEffectsReason = "Main screen transaction animation";

// The base of the main screen's transitions: it animates in the home-screen interface controller's
// window and, around
// every main-screen transition, keeps the shared notification window busy, keeps the wallpaper
// shown (while it really animates), dismisses the banner at the start and freezes and recentres
// motion effects; every hold is keyed by the controller's class name and ends at cleanup, as does
// the fake home-screen status bar some of them show.
class HTUIMainScreenAnimationController : public HTUIWorkspaceAnimationController {
public:
    explicit HTUIMainScreenAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    std::shared_ptr<HTWorkspaceTransitionRequest> transitionRequest() const { return workspaceTransitionRequest(); }
    // The one in the primary role, else any, else nullptr.
    std::shared_ptr<HTWorkspaceApplication> activatingApp() const override;
    std::shared_ptr<HTWorkspaceApplication> deactivatingApp() const override;

    // Forced, with reason 1 when the activation came from a banner and 3 otherwise; nothing when
    // no banner controller was made.
    void _dismissBannerAnimated(bool animated);

    // The scene layout view controller of the request's display, when it is the main display's.
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> _mainDisplayLayoutController() const;

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _begin() override;
    void __startAnimation() override;
    // Subclasses call it after their own cleanup.
    void _cleanupAnimation() override;
    bool _shouldDismissBanner() override { return true; }
    virtual void _removeWallpaperAnimationPriorityWithFactory(const std::shared_ptr<GWUIAnimationFactory>& factory)
    {
        (void)factory;
    }
};
