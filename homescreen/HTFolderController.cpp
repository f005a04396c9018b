#include "homescreen/HTFolderController.h"

#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

std::shared_ptr<HTFolderController>
HTFolderController::controllerForFolder(std::shared_ptr<HTFolder> folder,
                                        std::shared_ptr<HTFolderControllerAnimationContext> context)
{
    FNRect frame = PWScreen::mainScreen()->bounds();
    if (context && context->animationWindow())
        frame = context->animationWindow()->bounds();
    auto root = std::dynamic_pointer_cast<HTRootFolder>(folder);
    const long orientation = 1;
    const double dockHeight = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
    std::shared_ptr<HTDockIconListView> dockView;
    std::shared_ptr<HTFolderView> view;
    if (root && root->supportsDock() && root->dock()) {
        dockView = std::make_shared<HTDockIconListView>(root->dock(), orientation);
        dockView->setFrame(FNRect::make(0, frame.size.height - dockHeight, frame.size.width, dockHeight));
        view = std::make_shared<HTRootFolderView>(frame, dockView);
    } else {
        view = std::make_shared<HTFloatyFolderView>(frame);
    }
    const double pageHeight = dockView ? frame.size.height - dockHeight : view->scalingViewFrame().size.height;
    const double pageWidth = view->scalingViewFrame().size.width;
    for (const auto& list : folder->lists()) {
        std::shared_ptr<HTIconListView> page;
        if (root)
            page = std::make_shared<HTRootIconListView>(list, orientation);
        else
            page = std::make_shared<HTFolderIconListView>(list, orientation);
        page->setFrame(FNRect::make(0, 0, pageWidth, pageHeight));
        view->addIconListView(page);
    }
    if (dockView)
        dockView->showAllIcons();
    if (auto rootView = std::dynamic_pointer_cast<HTRootFolderView>(view))
        return std::make_shared<HTRootFolderController>(std::move(folder), std::move(context), std::move(rootView),
                                                        std::move(dockView));
    return std::make_shared<HTFolderController>(std::move(folder), std::move(context), std::move(view),
                                                std::move(dockView));
}

HTFolderController::HTFolderController(std::shared_ptr<HTFolder> folder,
                                       std::shared_ptr<HTFolderControllerAnimationContext> context,
                                       std::shared_ptr<HTFolderView> contentView,
                                       std::shared_ptr<HTIconListView> dockListView)
    : folder_(std::move(folder)), animationContext_(std::move(context)), contentView_(std::move(contentView)),
      dockListView_(std::move(dockListView))
{
}

std::shared_ptr<HTIconListView> HTFolderController::currentIconListView() const
{
    return contentView_->iconListViewAtIndex(contentView_->currentPageIndex());
}

float HTFolderController::wallpaperScaleForDepth(std::uint32_t depth)
{
    const float step = 0.2f;
    return std::min(1 + step * float(maxFolderDepth()), std::max(1.0f, 1 + step * float(depth)));
}

long HTFolderController::currentPageIndex() const { return contentView_->currentPageIndex(); }

bool HTFolderController::setCurrentPageIndexAnimated(long index, bool animated)
{
    contentView_->setCurrentPageIndexAnimated(index, animated);
    return true;
}

bool HTFolderController::doesPageContainIconListView(long index) const
{
    return contentView_->doesPageContainIconListView(index);
}

bool HTFolderController::setCurrentPageIndexToListContainingIconAnimated(const std::shared_ptr<HTIcon>& icon,
                                                                         bool animated)
{
    if (!icon)
        return false;
    if (auto current = currentIconListView(); current && current->containsIcon(icon))
        return true;
    const auto& pages = contentView_->iconListViews();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->containsIcon(icon)) {
            setCurrentPageIndexAnimated(long(i), animated);
            return true;
        }
    return false;
}

bool HTFolderController::isDisplayingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    auto current = currentIconListView();
    return (current && current->containsIcon(icon)) || (dockListView_ && dockListView_->containsIcon(icon));
}

void HTFolderController::prepareForZoomAnimation() { contentView_->prepareForZoomAnimation(); }
void HTFolderController::cleanUpAfterZoomAnimation() { contentView_->cleanUpAfterZoomAnimation(); }
void HTFolderController::fadeContentForMagnificationFraction(double f) { contentView_->fadeContentForMagnificationFraction(f); }
void HTFolderController::fadeContentForMinificationFraction(double f) { contentView_->fadeContentForMinificationFraction(f); }
void HTFolderController::setDockOffscreenFraction(double f) { contentView_->setDockOffscreenFraction(f); }
void HTFolderController::setDockVerticalStretch(double s) { contentView_->setDockVerticalStretch(s); }

void HTFolderController::willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings)
{
    contentView_->willAnimateWithSettings(settings);
}

void HTFolderController::didAnimate() { contentView_->didAnimate(); }
