#include "homescreen/folders/HTRootFolderController.h"

#include "core/Hearth.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/icons/HTDockView.h"

HTRootFolderController::HTRootFolderController(std::shared_ptr<HTFolder> folder,
                                               std::shared_ptr<HTFolderControllerAnimationContext> context,
                                               std::shared_ptr<HTRootFolderView> contentView,
                                               std::shared_ptr<HTDockIconListView> dockListView)
    : HTFolderController(std::move(folder), std::move(context), std::move(contentView), std::move(dockListView))
{
    if (rotationStyle() == 2) {
        setDockEdge(_dockEdgeForInterfaceOrientation(orientation()));
        managesStatusBarWidth_ = true;
    }
}

int HTRootFolderController::rotationStyle()
{
    auto application = Hearth::sharedApplicationIfExists();
    return application ? application->homeScreenRotationStyle() : 0;
}

std::uint32_t HTRootFolderController::_dockEdgeForInterfaceOrientationRotationStyle(long orientation, int rotationStyle)
{
    return rotationStyle == 2 && (orientation == 3 || orientation == 4) ? 8 : 4;
}

bool HTRootFolderController::_dockLayoutReversedForInterfaceOrientationRotationStyle(long orientation,
                                                                                     int rotationStyle)
{
    return rotationStyle == 2 && (orientation == 3 || orientation == 4);
}

std::uint32_t HTRootFolderController::_dockEdgeForInterfaceOrientation(long orientation) const
{
    return _dockEdgeForInterfaceOrientationRotationStyle(orientation, rotationStyle());
}

std::shared_ptr<HTRootFolderView> HTRootFolderController::rootFolderView() const
{
    return std::static_pointer_cast<HTRootFolderView>(contentView());
}

std::uint32_t HTRootFolderController::dockEdge() const
{
    return rootFolderView()->dockEdge();
}

void HTRootFolderController::setDockEdge(std::uint32_t edge)
{
    rootFolderView()->setDockEdge(edge);
}

std::vector<std::shared_ptr<HTFolderController>> HTRootFolderController::folderControllers()
{
    std::vector<std::shared_ptr<HTFolderController>> chain{std::static_pointer_cast<HTFolderController>(shared_from_this())};
    for (auto inner = innerFolderController(); inner; inner = inner->innerFolderController())
        chain.push_back(inner);
    return chain;
}

bool HTRootFolderController::setCurrentPageIndexAnimated(long index, bool animated)
{
    if (index == HTRootFolderView::kDockListIndex)
        return false;
    return HTFolderController::setCurrentPageIndexAnimated(index, animated);
}

bool HTRootFolderController::_listIndexIsVisible(long index) const
{
    return index == HTRootFolderView::kDockListIndex || index == currentPageIndex();
}

FNEdgeInsets HTRootFolderController::statusBarInsetsForOrientation(long orientation) const
{
    return rootFolderView()->statusBarInsetsForDockEdge(_dockEdgeForInterfaceOrientation(orientation));
}

FNRect HTRootFolderController::_autoscrollExclusionRegion() const
{
    auto view = rootFolderView();
    const auto& dock = view->dockView();
    FNRect region = dock->frame();
    if (view->dockEdge() == 8)
        region.size.width -= 8;
    auto superview = dock->superview();
    return superview ? superview->convertRectToView(region, view.get()) : region;
}

void HTRootFolderController::_configureViewForOrientationWithoutAnimation(long orientation)
{
    auto view = rootFolderView();
    view->setDockEdge(_dockEdgeForInterfaceOrientation(orientation));
    if (auto dock = view->dockListView())
        dock->setLayoutReversed(_dockLayoutReversedForInterfaceOrientationRotationStyle(orientation, rotationStyle()));
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

void HTRootFolderController::prepareToOpen()
{
    if (rotationStyle() == 2)
        managesStatusBarWidth_ = true;
}
