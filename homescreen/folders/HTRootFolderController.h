#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/HTFolderController.h"
#include "iconmodel/HTRootFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HTDockIconListView;
class HTRootFolderView;
class PWWindow;

// The bottom of the open-folder chain: the root folder's pages and the dock, which it places on
// the edge each interface orientation wants (the right edge in landscape on a large phone, the
// bottom otherwise) and carries through rotations, sliding it out and back in or turning its icons
// in place inside a window of its own; the dock's list always counts as visible. It gives the
// application status bar the insets the dock leaves, and answers the root folder's badging.
class HTRootFolderController : public HTFolderController, public HTRootFolderDelegate {
public:
    // The placement rules, for a home-screen rotation style (the application's, in the
    // operations without one).
    static std::uint32_t _dockEdgeForInterfaceOrientationRotationStyle(long orientation, int rotationStyle);
    static bool _dockLayoutReversedForInterfaceOrientationRotationStyle(long orientation, int rotationStyle);
    static bool _isDockSwitchedForOrientation(long orientation) { return orientation == 2 || orientation == 4; }
    // Only a turn between a switched and an unswitched orientation slides the dock out and back.
    static bool _shouldSlideDockOutDuringRotationFromOrientationToOrientation(long from, long to)
    {
        return _isDockSwitchedForOrientation(from) != _isDockSwitchedForOrientation(to);
    }
    std::uint32_t _dockEdgeForInterfaceOrientation(long orientation) const;
    bool _dockLayoutReversedForInterfaceOrientation(long orientation) const;
    bool _shouldUseDockAnimationWindowForRotationToInterfaceOrientationDuration(long orientation, double duration) const;

    HTIconListViewClass listViewClass() const override;
    std::uint32_t _depth() const override { return 0; }
    void setFolder(std::shared_ptr<HTFolder> folder) override;

    std::shared_ptr<HTRootFolderView> rootFolderView() const;
    std::uint32_t dockEdge() const;
    void setDockEdge(std::uint32_t edge);
    void setIdleText(std::optional<std::string> text);
    bool managesStatusBarWidth() const { return managesStatusBarWidth_; }
    const std::shared_ptr<PWWindow>& dockAnimationWindow() const { return dockAnimationWindow_; }

    // This controller, then each inner one down the chain.
    std::vector<std::shared_ptr<HTFolderController>> folderControllers();
    // The dock is never scrolled to.
    bool setCurrentPageIndexAnimated(long index, bool animated) override;
    bool _listIndexIsVisible(long index) const override;
    // An icon in the dock shows on every page.
    bool isDisplayingIcon(const std::shared_ptr<HTIcon>& icon) const override;
    bool hasDock() const override;
    std::shared_ptr<HTIconListView> dockListView() const override;
    void setDockOffscreenFraction(double fraction) override;
    void setDockVerticalStretch(double stretch) override;
    FNEdgeInsets statusBarInsetsForOrientation(long orientation) const override;
    // The dock's frame in the root folder view, 8 points narrower on the right edge.
    FNRect _autoscrollExclusionRegion() const override;

    bool pushFolderAnimatedCompletion(const std::shared_ptr<HTFolder>& folder, bool animated, Completion completion) override;
    bool popFolderAnimatedCompletion(bool animated, Completion completion) override;
    // The dock's icon views go back to the map too, so the dock of the next controller shows them.
    void prepareToTearDown() override;
    void addAdditionalInnerFolderAnimations() override;
    void prepareToOpen() override;
    void prepareToClose() override;

    void _configureViewForOrientationWithoutAnimation(long orientation);
    void _configureDockViewForOrientationWithoutAnimation(long orientation);
    void _configureDockViewForOrientationDuringAnimation(long orientation);
    void _configureAppStatusBarInsetsForOrientation(long orientation);
    void _configureAppStatusBarInsets() { _configureAppStatusBarInsetsForOrientation(orientation()); }
    void _configureAppStatusBarInsetsAnimated(bool animated);

    void willRotateToInterfaceOrientationDuration(long orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration) override;
    void didRotateFromInterfaceOrientation(long fromOrientation) override;

    // HTRootFolderDelegate
    bool rootFolderShouldAllowBadgingForIcon(const std::shared_ptr<HTRootFolder>& rootFolder,
                                             const std::shared_ptr<HTIcon>& icon) override;

protected:
    friend class HTFolderController;
    HTRootFolderController() = default;
    void _initWithFolderOrientationViewMap(std::shared_ptr<HTFolder> folder, long orientation,
                                           std::shared_ptr<HTIconViewMap> viewMap) override;
    std::shared_ptr<HTFolderView> _newContentView(const std::shared_ptr<HTFolder>& folder,
                                                  const std::shared_ptr<HTIconViewMap>& viewMap) override;

private:
    static int rotationStyle();
    void _slideDockForRotation(long fromOrientation, long toOrientation, double duration);
    void _turnDockIconsForRotation(long fromOrientation, long toOrientation, double duration);

    bool managesStatusBarWidth_ = false;
    bool dockSlid_ = false;
    std::shared_ptr<PWWindow> dockAnimationWindow_;
};
