#include "homescreen/root/HTHomeScreenPreviewView.h"

#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"
#include "iconmodel/HTRootFolder.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/PWStatusBar.h"
#include "wallpaper/HTWallpaperController.h"

std::shared_ptr<HTHomeScreenPreviewView> HTHomeScreenPreviewView::preview()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons)
        return nullptr;
    return withFrameIconController(PWScreen::mainScreen()->_referenceBounds(), icons);
}

std::shared_ptr<HTHomeScreenPreviewView>
HTHomeScreenPreviewView::withFrameIconController(const FNRect& frame, const std::shared_ptr<HTIconController>& icons)
{
    auto view = std::shared_ptr<HTHomeScreenPreviewView>(new HTHomeScreenPreviewView(frame));
    view->build(icons);
    return view;
}

void HTHomeScreenPreviewView::build(const std::shared_ptr<HTIconController>& icons)
{
    auto live = icons ? icons->_rootFolderController() : nullptr;
    auto legibility = live ? live->legibilitySettings() : nullptr;

    wallpaperView_ = std::make_shared<PWImageView>(bounds());
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    wallpaperView_->setImage(wallpaper ? wallpaper->wallpaperThumbnailImageForVariant(1) : nullptr);
    addSubview(wallpaperView_);

    // A map of its own, so the live home screen keeps its views while the preview draws; the icon
    // controller chooses its views as it does the live ones'.
    viewMap_ = icons ? HTIconViewMap::withIconModelScreenDelegateViewDelegate(icons->model(), PWScreen::mainScreen(),
                                                                              icons, nullptr)
                     : nullptr;
    if (!viewMap_)
        viewMap_ = std::make_shared<HTIconViewMap>();
    viewMap_->setLegibilitySettings(legibility);
    auto root = icons && icons->model() ? icons->model()->rootFolder() : nullptr;
    if (root) {
        FNRect frame = bounds();
        frame.origin.y += PWStatusBar::kHeight;
        frame.size.height -= PWStatusBar::kHeight;
        std::shared_ptr<HTDockIconListView> dock;
        if (root->supportsDock() && root->dock())
            dock = std::make_shared<HTDockIconListView>(root->dock(), 1, viewMap_);
        folderContent_ = std::make_shared<HTRootFolderView>(root, 1, viewMap_, frame, dock, true);
        folderContent_->setDelegate(std::static_pointer_cast<HTHomeScreenPreviewView>(shared_from_this()));
        folderContent_->setIconPageIndicatorImageSetCache(HTIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache());
        folderContent_->setLegibilitySettings(legibility);
        addSubview(folderContent_);
        folderContent_->resetIconListViews();
        folderContent_->setCurrentPageIndexAnimated(0, false);
        if (dock)
            dock->showAllIcons();
    }

    statusBar_ = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, bounds().size.width, PWStatusBar::kHeight));
    statusBar_->setOrientation(1);
    statusBar_->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(
        0, false, legibility ? legibility->style() : 0, legibility ? legibility->primaryColor() : nullptr));
    statusBar_->setSnapshotOverridesWithTimeEnabled(true);
    addSubview(statusBar_);
}

HTHomeScreenPreviewView::~HTHomeScreenPreviewView()
{
    if (viewMap_)
        viewMap_->invalidate();
    if (folderContent_)
        folderContent_->setDelegate(nullptr);
}

void HTHomeScreenPreviewView::cleanupPreview()
{
    auto icons = HTIconController::sharedInstance();
    auto live = icons ? icons->_rootFolderController() : nullptr;
    if (live)
        live->contentView()->resetIconListViews();
}

HTIconListViewClass HTHomeScreenPreviewView::iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&)
{
    return HTIconListViewClass::of<HTRootIconListView>();
}
