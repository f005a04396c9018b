#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/HTFolderController.h"

#include <cstdint>
#include <vector>

class HTDockIconListView;
class HTRootFolderView;

// The bottom of the open-folder chain: the root folder's pages and the dock, which it places on
// the edge each interface orientation wants (the right edge in landscape on a large phone, the
// bottom otherwise), and whose list always counts as visible.
class HTRootFolderController : public HTFolderController {
public:
    HTRootFolderController(std::shared_ptr<HTFolder> folder, std::shared_ptr<HTFolderControllerAnimationContext> context,
                           std::shared_ptr<HTRootFolderView> contentView,
                           std::shared_ptr<HTDockIconListView> dockListView);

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

    std::shared_ptr<HTRootFolderView> rootFolderView() const;
    std::uint32_t dockEdge() const;
    void setDockEdge(std::uint32_t edge);
    bool managesStatusBarWidth() const { return managesStatusBarWidth_; }

    // This controller, then each inner one down the chain.
    std::vector<std::shared_ptr<HTFolderController>> folderControllers();
    // The dock is never scrolled to.
    bool setCurrentPageIndexAnimated(long index, bool animated) override;
    bool _listIndexIsVisible(long index) const;
    FNEdgeInsets statusBarInsetsForOrientation(long orientation) const;
    // The dock's frame in the root folder view, 8 points narrower on the right edge.
    FNRect _autoscrollExclusionRegion() const override;
    void _configureViewForOrientationWithoutAnimation(long orientation);
    void prepareToOpen();
    void prepareToClose() { managesStatusBarWidth_ = false; }

private:
    static int rotationStyle();

    bool managesStatusBarWidth_ = false;
};
