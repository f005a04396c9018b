#pragma once

#include "layout/HTLayoutState.h"
#include "layout/HTSideAppState.h"

class HTBreadcrumbState;
class HTMainDisplaySceneManager;
class HTMainWorkspace;

using HTLayoutWallpaperMode = int;
inline constexpr HTLayoutWallpaperMode HTLayoutWallpaperModeNone = 0;
inline constexpr HTLayoutWallpaperMode HTLayoutWallpaperModeUnstyled = 1;
inline constexpr HTLayoutWallpaperMode HTLayoutWallpaperModeStyled = 2;

// The main display's layout: the elements and orientation, plus the split screen's breadcrumb
// stack and side-application states, and the scene manager and workspace it was computed with.
class HTMainDisplayLayoutState : public HTLayoutState {
public:
    // No elements, initial breadcrumb and side states, the current default orientation stored.
    static std::shared_ptr<HTMainDisplayLayoutState> initialLayoutState();
    // The main display's scene manager and the main workspace (when there is one).
    static std::shared_ptr<HTMainDisplayLayoutState> withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
        Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState, std::shared_ptr<HTSideAppState> sideAppState,
        std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation);
    static std::shared_ptr<HTMainDisplayLayoutState>
    withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientationSceneManagerWorkspace(
        Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState, std::shared_ptr<HTSideAppState> sideAppState,
        std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation,
        std::shared_ptr<HTMainDisplaySceneManager> sceneManager, std::shared_ptr<HTMainWorkspace> workspace);

    // A new state of the receiver's class, with its scene manager and workspace.
    std::shared_ptr<HTMainDisplayLayoutState> _stateWithElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
        Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState, std::shared_ptr<HTSideAppState> sideAppState,
        std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation) const;

    const std::shared_ptr<HTBreadcrumbState>& breadcrumbState() const { return breadcrumbState_; }
    const std::shared_ptr<HTSideAppState>& sideAppState() const { return sideAppState_; }
    const std::shared_ptr<HTSideAppState>& externallyManagedSideAppState() const { return externallyManagedSideAppState_; }
    HTSideAppPresentationStyle sideAppPresentationStyle() const { return sideAppState_->presentationStyle(); }
    HTSideAppPresentationWidth sideAppWidth() const { return sideAppState_->presentationWidth(); }
    HTSideAppPresentationStyle externallyManagedSideAppPresentationStyle() const
    {
        return externallyManagedSideAppState_->presentationStyle();
    }
    HTSideAppPresentationWidth externallyManagedSideAppWidth() const
    {
        return externallyManagedSideAppState_->presentationWidth();
    }
    // Held weakly: the scene manager's layout controller keeps its current state.
    std::shared_ptr<HTMainDisplaySceneManager> sceneManager() const { return sceneManager_.lock(); }
    std::shared_ptr<HTMainWorkspace> workspace() const { return workspace_.lock(); }

    HTLayoutWallpaperMode wallpaperMode() const;
    // An overlay side application is styled while the primary is not.
    HTLayoutWallpaperMode wallpaperModeForLayoutRole(HTLayoutRole role) const;
    bool includesStatusBarForLayoutRole(HTLayoutRole role) const { return role == HTLayoutRolePrimary; }

    // Ready-made contexts for the side-application resize gestures.
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContextForSuspendingSideApp() const;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContextForSuspendingPrimaryApp() const;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContextForSettingSideAppPinned(bool pinned) const;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContextForResizingSideAppToWidth(
        HTSideAppPresentationWidth width) const;

    // The shell's active interface orientation (portrait while it has none).
    int _defaultOrientation() const override;
    // Which applications end up primary, side and breadcrumb, how the side application is shown,
    // and what the scene manager remembers of the user's side-application choice.
    std::shared_ptr<HTLayoutState> _layoutStateForTransitionContext(HTWorkspaceApplicationTransitionContext& context) const override;
    std::shared_ptr<HTLayoutState> _stateWithElementsInterfaceOrientation(Elements elements, int orientation) const override;
    // The base equality and equal side-application states.
    bool isEqualToLayoutState(const HTLayoutState* other) const override;

    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

protected:
    HTMainDisplayLayoutState(Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState,
                             std::shared_ptr<HTSideAppState> sideAppState,
                             std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation,
                             std::shared_ptr<HTMainDisplaySceneManager> sceneManager,
                             std::shared_ptr<HTMainWorkspace> workspace);

private:
    const std::shared_ptr<HTBreadcrumbState> breadcrumbState_;
    const std::shared_ptr<HTSideAppState> sideAppState_;
    const std::shared_ptr<HTSideAppState> externallyManagedSideAppState_;
    const std::weak_ptr<HTMainDisplaySceneManager> sceneManager_;
    const std::weak_ptr<HTMainWorkspace> workspace_;
};
