#pragma once

#include "homescreen/HTFolderView.h"
#include "toolkit/PWView.h"

#include <memory>

class HTFakeStatusBarView;
class HTIconController;
class HTIconViewMap;
class HTRootFolderView;
class PWImageView;

// A still picture of the home screen for the wallpaper's previews: the home-screen wallpaper's
// thumbnail, the root folder's first page and dock drawn by a root folder view of its own (made for
// a snapshot, with a view map of its own) and a fake status bar. It lives as long as the snapshot.
class HTHomeScreenPreviewView : public PWView, public HTFolderViewDelegate {
public:
    // Of the main screen's reference size, for the shared icon controller; none without one.
    static std::shared_ptr<HTHomeScreenPreviewView> preview();
    static std::shared_ptr<HTHomeScreenPreviewView> withFrameIconController(const FNRect& frame,
                                                                             const std::shared_ptr<HTIconController>& icons);
    // The live home screen builds its pages again once a preview is done with the shared icons.
    static void cleanupPreview();
    ~HTHomeScreenPreviewView() override;

    const std::shared_ptr<HTIconViewMap>& viewMap() const { return viewMap_; }
    const std::shared_ptr<HTRootFolderView>& folderContent() const { return folderContent_; }
    const std::shared_ptr<PWImageView>& wallpaperView() const { return wallpaperView_; }
    const std::shared_ptr<HTFakeStatusBarView>& statusBar() const { return statusBar_; }

    // HTFolderViewDelegate: root pages; nothing else is heard.
    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>& folderView) override;
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long) override {}
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&) override {}

private:
    using PWView::PWView;
    void build(const std::shared_ptr<HTIconController>& icons);

    std::shared_ptr<HTIconViewMap> viewMap_;
    std::shared_ptr<HTRootFolderView> folderContent_;
    std::shared_ptr<PWImageView> wallpaperView_;
    std::shared_ptr<HTFakeStatusBarView> statusBar_;
};
