/*
 * Keeps one notification table and one content-unavailable view, and shows one of them in the
 * column, or both while a fade runs. init() must come first, since it makes the table that the
 * other methods use. Once the view loads, insertAppropriateViewWithContent() picks what to show,
 * and the two transition methods swap it later. contentProvidingView_ records the view meant to
 * fill the column, and viewWillLayoutSubviews() sizes that one. Clearing layoutValid_ asks for one
 * new layout pass.
 */
#include "notificationcenter/HTNCColumnViewController.h"

#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWContentUnavailableView.h"

#include <algorithm>

HTNCColumnViewController::HTNCColumnViewController() = default;

HTNCColumnViewController::~HTNCColumnViewController()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

// This work can't sit in the constructor: shared_from_this() needs an owning shared_ptr, and a
// virtual call made there would not reach a subclass's makeTableViewController().
void HTNCColumnViewController::init()
{
    ncTableViewController_ = makeTableViewController();
    auto self = std::static_pointer_cast<HTNCColumnViewController>(shared_from_this());
    addChildViewController(ncTableViewController_);
    ncTableViewController_->didMoveToParentViewController(self);
    ncTableViewController_->setDelegate(self);
    std::weak_ptr<HTNCColumnViewController> weak = self;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            // The block holds the column weakly, so the registration doesn't keep it alive. If no
            // unavailable view exists yet there is nothing to update, because
            // _lazyContentUnavailableView() reads the current state when it builds one.
            auto column = weak.lock();
            if (column && column->contentUnavailableView_)
                column->contentUnavailableView_->setVibrantOptions(_contentUnavailableVibrantOptionsForCurrentState());
        });
}

void HTNCColumnViewController::loadView()
{
    auto view = std::make_shared<HTUISizeObservingView>();
    view->setDelegate(std::static_pointer_cast<HTNCColumnViewController>(shared_from_this()));
    setView(view);
}

void HTNCColumnViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    auto column = viewIfLoaded();
    column->setBackgroundColor(PWColor::clearColor());
    column->setOpaque(false);
    column->setClipsToBounds(true);
    insertAppropriateViewWithContent();
}

std::string HTNCColumnViewController::contentUnavailableText() const
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable("NOTIFICATION_CENTER_CONTENT_UNAVAILABLE_ALL", std::nullopt, "Hearth");
}

unsigned HTNCColumnViewController::_contentUnavailableVibrantOptionsForCurrentState()
{
    // Both conditions must hold for 1: quality 100 without enhanced contrast gives 1, quality 100
    // with it gives 0, and any other quality gives 0.
    return HTGraphicsQuality() == 100 && !PWAccessibilityIsEnhanceBackgroundContrastEnabled() ? 1 : 0;
}

const std::shared_ptr<_PWContentUnavailableView>& HTNCColumnViewController::_lazyContentUnavailableView()
{
    if (!contentUnavailableView_) {
        // Before the column's view loads the frame is empty; viewWillLayoutSubviews() gives the
        // real one once this view is the one shown.
        const FNRect frame = isViewLoaded() ? viewIfLoaded()->bounds() : FNRect{};
        contentUnavailableView_ = std::make_shared<_PWContentUnavailableView>(frame, contentUnavailableText(), 0, false);
        contentUnavailableView_->setVibrantOptions(_contentUnavailableVibrantOptionsForCurrentState());
    }
    return contentUnavailableView_;
}

void HTNCColumnViewController::insertAppropriateViewWithContent()
{
    if (!isViewLoaded())
        return;
    if (ncTableViewController_->hasContent())
        insertTableView();
    else
        _insertContentUnavailableView();
}

void HTNCColumnViewController::insertTableView()
{
    if (!ncTableViewController_ || !isViewLoaded())
        return;
    auto column = viewIfLoaded();
    auto table = ncTableViewController_->tableView();
    // Must name the table before the next layout pass, since viewWillLayoutSubviews() compares
    // against it to decide which view to size.
    contentProvidingView_ = table;
    column->addSubview(table);
    invalidateContentLayout();
    ncTableViewController_->reloadTableViewDataIfNecessary();
    // Drags anywhere in the column scroll the table.
    column->addGestureRecognizer(table->panGestureRecognizer());
    table->setScrollsToTop(scrollsToTop_);
}

void HTNCColumnViewController::_insertContentUnavailableView()
{
    if (!isViewLoaded())
        return;
    contentProvidingView_ = _lazyContentUnavailableView();
    viewIfLoaded()->addSubview(contentUnavailableView_);
    invalidateContentLayout();
}

void HTNCColumnViewController::_removeBulletinViewControllerView()
{
    if (!isViewLoaded() || !ncTableViewController_->isViewLoaded())
        return;
    auto column = viewIfLoaded();
    auto table = ncTableViewController_->tableView();
    // A table that now sits in some other view is left there. Otherwise the pan recogniser that
    // insertTableView() put on the column goes with the table, so that drags on the column stop
    // scrolling a table no longer in it.
    if (table->superview() != column)
        return;
    table->removeFromSuperview();
    column->removeGestureRecognizer(table->panGestureRecognizer());
}

void HTNCColumnViewController::transitionToBulletinViewControllerViewIfNecessary()
{
    if (!isViewLoaded() || !ncTableViewController_)
        return;
    if (!ncTableViewController_->isViewLoaded() || ncTableViewController_->viewIfLoaded()->superview() != viewIfLoaded())
        _transitionToBulletinViewControllerViewAnimated(true, true);
}

void HTNCColumnViewController::transitionToContentUnavailableViewIfNecessary()
{
    if (!isViewLoaded())
        return;
    if (!contentUnavailableView_ || contentUnavailableView_->superview() != viewIfLoaded())
        _transitionToBulletinViewControllerViewAnimated(false, true);
}

void HTNCColumnViewController::_transitionToBulletinViewControllerViewAnimated(bool toTable, bool animated)
{
    if (!isViewLoaded())
        return;
    std::shared_ptr<PWView> outgoing, incoming;
    // The outgoing view may be null: the unavailable view is made on first need, and
    // viewIfLoaded() doesn't load a table just to fade it out. The incoming view is made or loaded
    // here because it is needed at once.
    if (toTable) {
        outgoing = contentUnavailableView_;
        incoming = ncTableViewController_->tableView();
    } else {
        outgoing = ncTableViewController_->viewIfLoaded();
        incoming = _lazyContentUnavailableView();
    }
    std::weak_ptr<HTNCColumnViewController> weak = std::static_pointer_cast<HTNCColumnViewController>(shared_from_this());
    auto insert = [weak, toTable] {
        if (auto column = weak.lock())
            toTable ? column->insertTableView() : column->_insertContentUnavailableView();
    };
    auto remove = [weak, toTable] {
        auto column = weak.lock();
        if (!column)
            return;
        if (!toTable)
            return column->_removeBulletinViewControllerView();
        // A transition back meanwhile shows the view again: only a view no longer shown goes.
        if (column->contentUnavailableView_ && column->contentProvidingView_ != column->contentUnavailableView_)
            column->contentUnavailableView_->removeFromSuperview();
    };
    if (!animated) {
        insert();
        remove();
        return;
    }
    // The incoming view starts at alpha 0 with animation off, so the fade below runs from 0 to 1
    // and neither the reset nor the insertion is animated.
    PWView::performWithoutAnimation([&] {
        incoming->setAlpha(0);
        insert();
    });
    PWView::animateWithDurationAnimationsCompletion(
        kViewTransitionDuration,
        [incoming, outgoing] {
            incoming->setAlpha(1);
            if (outgoing)
                outgoing->setAlpha(0);
        },
        [remove](bool) { remove(); });
}

FNSize HTNCColumnViewController::contentSize() const
{
    if (!contentProvidingView_)
        return {};
    // Negative sides count as zero, so a frame of -5 by 40 gives 0 by 40.
    const FNSize size = contentProvidingView_->frame().size;
    return {std::max(0.0, size.width), std::max(0.0, size.height)};
}

int HTNCColumnViewController::layoutMode() const
{
    return HTModalLayoutModeForCurrentState();
}

void HTNCColumnViewController::invalidateContentLayout()
{
    layoutValid_ = false;
    if (ncTableViewController_)
        ncTableViewController_->invalidateCachedLayoutData();
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

void HTNCColumnViewController::setScrollsToTop(bool flag)
{
    if (flag == scrollsToTop_)
        return;
    scrollsToTop_ = flag;
    // An unloaded table isn't loaded for this flag; insertTableView() applies the stored value
    // later.
    if (ncTableViewController_ && ncTableViewController_->isViewLoaded())
        ncTableViewController_->tableView()->setScrollsToTop(flag);
}

void HTNCColumnViewController::viewWillLayoutSubviews()
{
    PWViewController::viewWillLayoutSubviews();
    if (layoutValid_)
        return;
    // Set before the views are sized, so an invalidateContentLayout() made during the sizing stays
    // in force and leads to another pass.
    layoutValid_ = true;
    const FNRect bounds = viewIfLoaded()->bounds();
    auto table = ncTableViewController_->viewIfLoaded();
    if (table && table == contentProvidingView_ && table->superview())
        ncTableViewController_->setTableViewFrame(bounds);
    else if (contentUnavailableView_)
        contentUnavailableView_->setFrame(bounds);
}
