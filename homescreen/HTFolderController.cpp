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
#include "foundation/FNTimer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "workspace/HTWorkspaceNeighbours.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include "toolkit/PWApplication.h"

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
        view = std::make_shared<HTRootFolderView>(folder, orientation, nullptr, frame, dockView);
    } else {
        view = std::make_shared<HTFloatyFolderView>(folder, orientation, nullptr, frame);
    }
    if (dockView)
        dockView->showAllIcons();
    std::shared_ptr<HTFolderController> controller;
    if (auto rootView = std::dynamic_pointer_cast<HTRootFolderView>(view))
        controller = std::make_shared<HTRootFolderController>(std::move(folder), std::move(context),
                                                              std::move(rootView), std::move(dockView));
    else
        controller =
            std::make_shared<HTFolderController>(std::move(folder), std::move(context), view, std::move(dockView));
    view->setDelegate(controller);
    view->resetIconListViews();
    view->setCurrentPageIndexAnimated(0, false);
    return controller;
}

HTIconListViewClass HTFolderController::iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&)
{
    if (std::dynamic_pointer_cast<HTRootFolder>(folder_))
        return HTIconListViewClass::of<HTRootIconListView>();
    return HTIconListViewClass::of<HTFolderIconListView>();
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

void HTFolderController::_updateAutoScrollForTouch(const std::shared_ptr<PWTouch>& touch)
{
    if (!touch) {
        _cancelAutoScroll();
        return;
    }
    const long page = currentPageIndex();
    auto list = currentIconListView();
    const FNPoint inContent = touch->locationInView(contentView_);
    const FNRect exclusion = _autoscrollExclusionRegion();
    // Only floating folders show several pages at once, and this view never does.
    const double delay = 0.7;
    int direction = 0;
    if (list && !exclusion.containsPoint(inContent)) {
        const FNPoint inList = touch->locationInView(list);
        const FNRect bounds = list->bounds();
        if (inList.y >= bounds.origin.y && inList.y <= bounds.origin.y + bounds.size.height) {
            const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
            if (inList.x <= kAutoScrollEdgeBand && (rightToLeft || page > 0))
                direction = rightToLeft ? 1 : -1;
            else if (inList.x > bounds.size.width - kAutoScrollEdgeBand)
                direction = rightToLeft ? -1 : 1;
        }
    }
    if (!direction) {
        _cancelAutoScroll();
        return;
    }
    if (autoScrollTimer_)
        return;
    std::weak_ptr<HTFolderController> weak = std::static_pointer_cast<HTFolderController>(shared_from_this());
    autoScrollTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(delay, false, [weak, direction, touch](FNTimer&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->autoScrollTimer_.reset();
        self->_doAutoScrollByPageCount(direction);
        self->_updateAutoScrollForTouch(touch);
    });
}

void HTFolderController::_cancelAutoScroll()
{
    if (!autoScrollTimer_ && !didAutoScroll_)
        return;
    if (autoScrollTimer_)
        autoScrollTimer_->invalidate();
    autoScrollTimer_.reset();
    didAutoScroll_ = false;
}

void HTFolderController::_doAutoScrollByPageCount(int count)
{
    _cancelAutoScroll();
    const long target = currentPageIndex() + count;
    if (!doesPageContainIconListView(target))
        return;
    setCurrentPageIndexAnimated(target, true);
    didAutoScroll_ = true;
}
