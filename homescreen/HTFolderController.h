#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "homescreen/HTFolderView.h"

#include <cstdint>
#include <memory>

class HTFolder;
class HTFolderControllerAnimationContext;
class HTIcon;
class HTIconAnimationSettings;
class HTIconListView;
class FNTimer;
class PWTouch;

// Shows one folder: a page view per list of the folder inside its folder view (the root folder's
// with the dock), the page shown now, and the folder opened inside it, if any. The icon animators
// drive its views through the calls below.
class HTFolderController : public FNObject, public HTFolderViewDelegate {
public:
    // The folder view fills the animation window (or a phone's screen without one).
    static std::shared_ptr<HTFolderController> controllerForFolder(std::shared_ptr<HTFolder> folder,
                                                                   std::shared_ptr<HTFolderControllerAnimationContext> context);

    const std::shared_ptr<HTFolder>& folder() const { return folder_; }
    const std::shared_ptr<HTFolderControllerAnimationContext>& animationContext() const { return animationContext_; }
    const std::shared_ptr<HTFolderView>& contentView() const { return contentView_; }
    // nullptr for the search page (a negative index).
    std::shared_ptr<HTIconListView> currentIconListView() const;
    std::shared_ptr<HTIconListView> dockListView() const { return dockListView_; }
    bool hasDock() const { return dockListView_ != nullptr; }
    long currentPageIndex() const;
    // False when the page cannot be shown.
    virtual bool setCurrentPageIndexAnimated(long index, bool animated);
    bool doesPageContainIconListView(long index) const;
    // False for no icon or when no page holds it.
    bool setCurrentPageIndexToListContainingIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated);
    // On the current page, or (for the root folder) in the dock.
    bool isDisplayingIcon(const std::shared_ptr<HTIcon>& icon) const;
    int orientation() const { return 1; }
    // How deep folders may nest below the root, and the home-screen wallpaper's zoom at a depth:
    // 1 at the root, 0.2 more per level, never beyond the deepest allowed level.
    static std::uint32_t maxFolderDepth() { return 1; }
    static float wallpaperScaleForDepth(std::uint32_t depth);

    // Auto-scroll while an icon is dragged: a touch resting in the 22-point band at either side of
    // the current page turns the page after 0.7 s (1.4 s while several pages show), and again while
    // it stays; moving within the band never restarts the wait, leaving it or entering the
    // exclusion region stops it.
    static constexpr double kAutoScrollEdgeBand = 22;
    virtual FNRect _autoscrollExclusionRegion() const { return {}; }
    void _updateAutoScrollForTouch(const std::shared_ptr<PWTouch>& touch);
    void _cancelAutoScroll();
    void _doAutoScrollByPageCount(int count);
    bool isAutoScrollArmed() const { return autoScrollTimer_ != nullptr; }

    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    const std::shared_ptr<HTFolderController>& innerFolderController() const { return innerFolderController_; }
    void setInnerFolderController(std::shared_ptr<HTFolderController> controller)
    {
        innerFolderController_ = std::move(controller);
    }

    void prepareForZoomAnimation();
    void cleanUpAfterZoomAnimation();
    void fadeContentForMagnificationFraction(double fraction);
    void fadeContentForMinificationFraction(double fraction);
    void setDockOffscreenFraction(double fraction);
    void setDockVerticalStretch(double stretch);
    void willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings);
    void didAnimate();

    // HTFolderViewDelegate: root pages for the root folder, folder pages otherwise; the rest is
    // heard and not acted on yet.
    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>& folderView) override;
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long) override {}
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&) override {}

    HTFolderController(std::shared_ptr<HTFolder> folder, std::shared_ptr<HTFolderControllerAnimationContext> context,
                       std::shared_ptr<HTFolderView> contentView, std::shared_ptr<HTIconListView> dockListView);

private:
    const std::shared_ptr<HTFolder> folder_;
    const std::shared_ptr<HTFolderControllerAnimationContext> animationContext_;
    const std::shared_ptr<HTFolderView> contentView_;
    const std::shared_ptr<HTIconListView> dockListView_;
    std::shared_ptr<HTFolderController> innerFolderController_;
    bool open_ = false;
    std::shared_ptr<FNTimer> autoScrollTimer_;
    bool didAutoScroll_ = false;
};
