#include "switcher/HTAppSwitcherRemoteAlertCellView.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "alerts/HTAlertWindow.h"
#include "applications/HTDisplayItem.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "hearthuiservices/HTUIBackgroundStyle.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWViewController.h"

namespace {

// The card's wallpaper while it has no alert to ask.
constexpr int kRemoteAlertCellDefaultStyleIndex = 4;

bool remoteAlertCellIsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

} // namespace

HTAppSwitcherRemoteAlertCellView::HTAppSwitcherRemoteAlertCellView(const FNRect& frame, const std::shared_ptr<HTDisplayItem>& item)
    : HTSwitcherWallpaperPageContentView(frame), displayItem_(item ? item->copy() : nullptr)
{
    setClipsToBounds(true);
}

std::shared_ptr<HTAppSwitcherRemoteAlertCellView> HTAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(
    const FNRect& frame, const std::shared_ptr<HTRemoteAlertAdapter>& alert, const std::shared_ptr<HTDisplayItem>& item)
{
    auto cell = std::make_shared<HTAppSwitcherRemoteAlertCellView>(frame, item);
    const FNRect bounds = cell->bounds();
    cell->rotatingContentWrapper_ = std::make_shared<HTOrientationTransformWrapperView>(bounds);
    cell->addSubview(cell->rotatingContentWrapper_);
    cell->portraitContentWrapper_ = std::make_shared<HTOrientationTransformWrapperView>(bounds);
    cell->portraitContentWrapper_->setContentOrientation(1);
    cell->addSubview(cell->portraitContentWrapper_);
    cell->alertContentViewWrapper_ = std::make_shared<PWView>(FNRect{{0, 0}, bounds.size});
    if (alert)
        cell->setAlert(alert);
    cell->_updateBackgroundStyle();
    return cell;
}

void HTAppSwitcherRemoteAlertCellView::setAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert)
{
    if (alert == remoteAlert_)
        return;
    remoteAlert_ = alert;
    _observeAlert();
    _updateBackgroundStyle();
    _updateHosting();
}

void HTAppSwitcherRemoteAlertCellView::_observeAlert()
{
    backgroundStyleObservation_ = nullptr;
    const auto controller = remoteAlert_ ? remoteAlert_->remoteViewController() : nullptr;
    if (!controller)
        return;
    std::weak_ptr<HTAppSwitcherRemoteAlertCellView> weak = std::static_pointer_cast<HTAppSwitcherRemoteAlertCellView>(shared_from_this());
    backgroundStyleObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTSUIRemoteViewControllerRequestedBackgroundStyleDidChangeNotification, controller, nullptr, [weak](const auto&) {
            if (auto cell = weak.lock())
                cell->_updateBackgroundStyle();
        });
}

void HTAppSwitcherRemoteAlertCellView::hostAlertWithManager(const std::shared_ptr<SHSceneContextHostManager>& manager)
{
    if (manager == contextHostManager_)
        return;
    contextHostManager_ = manager;
    _updateHosting();
}

void HTAppSwitcherRemoteAlertCellView::_updateBackgroundStyle()
{
    setWallpaperStyle(HTBackgroundStyleForStyleIndex(remoteAlert_ ? remoteAlert_->requestedBackgroundStyle() : kRemoteAlertCellDefaultStyleIndex));
}

void HTAppSwitcherRemoteAlertCellView::_updateHosting()
{
    if (!remoteAlert_ || !contextHostManager_)
        return;
    const bool onScreen = superview() && window();
    if (onScreen) {
        if (contentView_)
            return;
        // The alert window draws itself into no pixels of its scene: the card shows the window's
        // layers, and the window leaves its place above the switcher meanwhile.
        const auto manager = remoteAlert_->alertManager();
        const auto& alertWindow = manager ? manager->alertWindow() : nullptr;
        std::shared_ptr<PWView> host;
        if (alertWindow) {
            alertWindowHostWrapper_ = HTWindowSelfHostWrapperShowingWindowLayers(alertWindow, window(), kHostRequester);
            host = alertWindowHostWrapper_ ? alertWindowHostWrapper_->contextHostView() : nullptr;
            if (host)
                alertWindowHostWrapper_->leaveOwnPlaceWhileHosted();
        } else {
            host = contextHostManager_->hostViewForRequesterEnableAndOrderFront(kHostRequester, true);
        }
        if (!host)
            return;
        // Black shows through while the scene is hosted elsewhere.
        host->setBackgroundColor(PWColor::blackColor());
        contentView_ = host;
        contentView_->setFrame(alertContentViewWrapper_->bounds());
        alertContentViewWrapper_->addSubview(contentView_);
        portraitContentWrapper_->addContentView(alertContentViewWrapper_);
        remoteAlertHasCustomWallpaperStyle_ = remoteAlert_->wantsCustomBackgroundStyle();
        remoteAlertWallpaperStyle_ = remoteAlert_->customBackgroundStyle();
        remoteAlertRemoteTunnelingWasActive_ = remoteAlert_->isWallpaperTunnelActive();
        // The card's own wallpaper stands in for the alert's.
        remoteAlert_->removeBackgroundStyleWithAnimationFactory(nullptr);
        remoteAlert_->setWallpaperTunnelActive(false);
        setNeedsLayout();
        return;
    }
    if (!contentView_)
        return;
    if (auto wrapper = std::exchange(alertWindowHostWrapper_, nullptr))
        wrapper->stopHosting();
    contextHostManager_->disableHostingForRequester(kHostRequester);
    contentView_->removeFromSuperview();
    contentView_ = nullptr;
    // Only an alert that is still up gets its state back.
    if (remoteAlert_->alertManager()) {
        if (remoteAlertHasCustomWallpaperStyle_)
            remoteAlert_->setBackgroundStyleWithAnimationFactory(remoteAlertWallpaperStyle_, nullptr);
        remoteAlert_->setWallpaperTunnelActive(remoteAlertRemoteTunnelingWasActive_);
    }
}

void HTAppSwitcherRemoteAlertCellView::installAlertInViewController(const std::shared_ptr<PWViewController>& parent)
{
    if (!remoteAlert_)
        return;
    remoteAlert_->beginAppearanceTransition(true, false);
    remoteAlert_->willMoveToParentViewController(parent);
    if (parent)
        parent->addChildViewController(remoteAlert_);
    if (!remoteAlert_->display())
        remoteAlert_->setDisplay(remoteAlert_->alertDisplayViewWithSize({}));
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = remoteAlert_->view();
    if (contentView_) {
        contentView_->setFrame(alertContentViewWrapper_->bounds());
        alertContentViewWrapper_->addSubview(contentView_);
    }
    rotatingContentWrapper_->addContentView(alertContentViewWrapper_);
    remoteAlert_->didMoveToParentViewController(parent);
    remoteAlert_->endAppearanceTransition();
}

void HTAppSwitcherRemoteAlertCellView::_uninstallAdoptedAlert()
{
    remoteAlert_->beginAppearanceTransition(false, false);
    remoteAlert_->willMoveToParentViewController(nullptr);
    if (contentView_)
        contentView_->removeFromSuperview();
    remoteAlert_->removeFromParentViewController();
    contentView_ = nullptr;
    remoteAlert_->didMoveToParentViewController(nullptr);
    remoteAlert_->endAppearanceTransition();
}

void HTAppSwitcherRemoteAlertCellView::setOrientation(int orientation)
{
    HTSwitcherWallpaperPageContentView::setOrientation(orientation);
    rotatingContentWrapper_->setContainerOrientation(orientation);
    portraitContentWrapper_->setContainerOrientation(orientation);
    setNeedsLayout();
}

void HTAppSwitcherRemoteAlertCellView::layoutSubviews()
{
    HTSwitcherWallpaperPageContentView::layoutSubviews();
    rotatingContentWrapper_->setFrame(bounds());
    portraitContentWrapper_->setFrame(bounds());
    if (remoteAlert_) {
        const int alertOrientation = remoteAlert_->interfaceOrientation();
        rotatingContentWrapper_->setContentOrientation(alertOrientation);
        setDesiredWallpaperOrientation(alertOrientation);
    }
    if (contentView_)
        contentView_->setFrame(alertContentViewWrapper_->bounds());
}

FNSize HTAppSwitcherRemoteAlertCellView::sizeThatFits(FNSize) const
{
    const FNSize size = PWScreen::mainScreen()->bounds().size;
    return remoteAlertCellIsLandscape(orientation()) ? FNSize{size.height, size.width} : size;
}

void HTAppSwitcherRemoteAlertCellView::didMoveToSuperview()
{
    HTSwitcherWallpaperPageContentView::didMoveToSuperview();
    _updateHosting();
}

void HTAppSwitcherRemoteAlertCellView::didMoveToWindow()
{
    HTSwitcherWallpaperPageContentView::didMoveToWindow();
    _updateHosting();
}

void HTAppSwitcherRemoteAlertCellView::prepareToBecomeVisibleIfNecessary()
{
    if (!fakeStatusBar_)
        _addStatusBar();
}

void HTAppSwitcherRemoteAlertCellView::_addStatusBar()
{
    std::shared_ptr<PWStatusBarStyleRequest> request;
    if (remoteAlert_)
        request = remoteAlert_->effectiveStatusBarStyleRequest();
    else if (auto application = PWApplication::sharedApplication(); application && application->statusBar())
        request = application->statusBar()->styleRequest();
    fakeStatusBar_ = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, bounds().size.width, PWStatusBar::kHeight));
    fakeStatusBar_->setStyleRequest(request);
    rotatingContentWrapper_->addContentView(fakeStatusBar_);
    if (auto container = fakeStatusBar_->superview())
        container->bringSubviewToFront(fakeStatusBar_);
}

void HTAppSwitcherRemoteAlertCellView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>&, bool, double, const std::shared_ptr<HTWorkspaceTransitionRequest>&)
{
    if (fakeStatusBar_)
        fakeStatusBar_->setAlpha(0);
}

void HTAppSwitcherRemoteAlertCellView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    HTSwitcherWallpaperPageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, interactive,
                                                                                                           progress, request);
    if (remoteAlert_ && remoteAlert_->showsHearthStatusBar() && fakeStatusBar_)
        fakeStatusBar_->setAlpha(1);
    const bool toThisCard = item && displayItem_ && item->isEqual(displayItem_.get());
    if (remoteAlert_ && !toThisCard && !contextHostManager_ && contentView_)
        _uninstallAdoptedAlert();
}
