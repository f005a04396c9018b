/*
 * Shows an application's live scene inside a switcher card, turned to the card's orientation, with
 * an optional wallpaper effect behind it. The live view is requested from the scene's context host
 * manager when the wrapper gains a superview and given back when it loses it. Switcher
 * notifications drive the fades, and once presentation has finished a snapshot may take the live
 * view's place. The live view and wallpaper sit in a container that layoutSubviews rotates, while
 * the snapshot sits outside it, unrotated. A non-null contextHostView_ marks that a hosting
 * request is outstanding.
 */
#include "switcher/HTAppSwitcherContextHostWrapperView.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFOrientation.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "switcher/HTAppSwitcherController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <numbers>
#include <utility>

namespace {

constexpr int kContextHostHomeScreenWallpaperVariant = 1;

bool contextHostIsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

} // namespace

// Finishes what the constructor can't do: _observe calls shared_from_this, which needs the view to
// be owned by a shared_ptr already. Create these views through here, or they get no container in
// the hierarchy and no notifications.
std::shared_ptr<HTAppSwitcherContextHostWrapperView> HTAppSwitcherContextHostWrapperView::make(
    const FNRect& frame, const std::shared_ptr<HTApplication>& application, const std::shared_ptr<HTApplication>& sideApplication)
{
    auto view = std::make_shared<HTAppSwitcherContextHostWrapperView>(frame, application);
    view->addSubview(view->containerView_);
    view->_observe(HTAppSwitcherAnimateDismissalNotification, &HTAppSwitcherContextHostWrapperView::_animateDismissal);
    view->_observe(HTAppSwitcherDidAnimatePresentationNotification, &HTAppSwitcherContextHostWrapperView::_didAnimatePresentation);
    view->_observe(HTAppSwitcherDidAnimateDismissalNotification, &HTAppSwitcherContextHostWrapperView::_didAnimateDismissal);
    // Wallpaper is left out when the application's style is 1 and there is no side application.
    // With a side application, an opaque application gets style 3, while a translucent one keeps
    // its own style. The two presentation handlers registered below touch just the wallpaper, so
    // they are needed only when it exists.
    if (application && (application->wallpaperStyle() != 1 || sideApplication)) {
        const int style = !application->isTranslucent() && sideApplication ? 3 : application->wallpaperStyle();
        view->wallpaperEffectView_ = HTWallpaperEffectView::withWallpaperVariant(kContextHostHomeScreenWallpaperVariant);
        view->wallpaperEffectView_->setStyle(style);
        view->containerView_->addSubview(view->wallpaperEffectView_);
        view->_observe(HTAppSwitcherWillAnimatePresentationNotification,
                       &HTAppSwitcherContextHostWrapperView::_willAnimatePresentation);
        view->_observe(HTAppSwitcherAnimatePresentationNotification, &HTAppSwitcherContextHostWrapperView::_animatePresentation);
    }
    return view;
}

HTAppSwitcherContextHostWrapperView::HTAppSwitcherContextHostWrapperView(const FNRect& frame,
                                                                         const std::shared_ptr<HTApplication>& application)
    : PWView(frame), containerView_(std::make_shared<PWView>(frame))
{
    // Without an application or a main scene the manager stays null, and the view then hosts and
    // snapshots nothing.
    if (auto scene = application ? application->mainScene() : nullptr)
        contextHostManager_ = scene->contextHostManager();
    containerView_->setBackgroundColor(PWColor::clearColor());
}

HTAppSwitcherContextHostWrapperView::~HTAppSwitcherContextHostWrapperView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    // A card dropped whole never tells its views they left it: the request would stay behind.
    if (contextHostManager_ && contextHostView_)
        contextHostManager_->disableHostingForRequester(kRequester);
}

// The view is held weakly both as observer and in the closure, so registering doesn't prolong its
// life. The lock also keeps it alive while the handler runs.
void HTAppSwitcherContextHostWrapperView::_observe(const char* name, void (HTAppSwitcherContextHostWrapperView::*handler)())
{
    std::weak_ptr<HTAppSwitcherContextHostWrapperView> weakSelf =
        std::static_pointer_cast<HTAppSwitcherContextHostWrapperView>(shared_from_this());
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, name, nullptr, nullptr, [weakSelf, handler](const auto&) {
        if (auto strong = weakSelf.lock())
            ((*strong).*handler)();
    });
}

void HTAppSwitcherContextHostWrapperView::setCornerRadius(double radius)
{
    layer()->setCornerRadius(radius);
}

double HTAppSwitcherContextHostWrapperView::cornerRadius() const
{
    return layer()->cornerRadius();
}

void HTAppSwitcherContextHostWrapperView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    setNeedsLayout();
}

// Orientation 2 is a half turn. Landscape uses the angle of the opposite orientation, so the
// container is turned the other way from the interface angle. Other values, including 1, leave it
// upright.
FNAffineTransform HTAppSwitcherContextHostWrapperView::rotationForOrientation(int orientation)
{
    if (orientation == 2)
        return FNAffineTransform::rotation(std::numbers::pi);
    if (contextHostIsLandscape(orientation))
        return FNAffineTransform::rotation(HTRotationAngleForInterfaceOrientation(HTFOppositeInterfaceOrientation(orientation)));
    return FNAffineTransform::identity();
}

// Ignores the proposed size and answers the main screen's reference size, swapped for landscape:
// 400 by 800 becomes 800 by 400 for orientation 3 or 4.
FNSize HTAppSwitcherContextHostWrapperView::sizeThatFits(FNSize) const
{
    auto screen = PWScreen::mainScreen();
    FNSize size = screen ? screen->_referenceBounds().size : FNSize{};
    if (contextHostIsLandscape(orientation_))
        std::swap(size.width, size.height);
    return size;
}

// Gaining a superview starts hosting and losing it stops hosting. Moving straight from one
// superview to another keeps the existing host view, so no second request is made.
void HTAppSwitcherContextHostWrapperView::didMoveToSuperview()
{
    if (!contextHostManager_)
        return;
    if (superview()) {
        if (!contextHostView_) {
            contextHostView_ = contextHostManager_->hostViewForRequesterEnableAndOrderFront(kRequester, true);
            // When no host view is given, the field stays null and the next move to a superview
            // asks again.
            if (!contextHostView_)
                return;
            const bool hosting = contextHostManager_->isHostingForRequester(kRequester);
            // Black stands in for content while the manager isn't hosting for this requester; once
            // it is, the background is clear and wallpaper behind can be seen.
            contextHostView_->setBackgroundColor(hosting ? PWColor::clearColor() : PWColor::blackColor());
            containerView_->addSubview(contextHostView_);
        }
        setNeedsLayout();
        return;
    }
    stopHosting();
}

// Safe to repeat, since each step checks its pointer. The request is withdrawn before
// contextHostView_ is cleared, because that pointer is the record that there is one, also for the
// destructor.
void HTAppSwitcherContextHostWrapperView::stopHosting()
{
    if (contextHostManager_ && contextHostView_)
        contextHostManager_->disableHostingForRequester(kRequester);
    if (contextHostView_)
        contextHostView_->removeFromSuperview();
    if (snapshotView_)
        snapshotView_->removeFromSuperview();
    contextHostView_ = nullptr;
    snapshotView_ = nullptr;
}

void HTAppSwitcherContextHostWrapperView::layoutSubviews()
{
    // The old rotation is removed before the new geometry is set, so the sizes below are worked
    // out upright; the new rotation goes on at the end.
    containerView_->setTransform(FNAffineTransform::identity());
    const FNRect unrotated = bounds();
    FNSize size = unrotated.size;
    if (contextHostIsLandscape(orientation_))
        std::swap(size.width, size.height);
    // For landscape the container takes swapped sides, so that a quarter turn makes it fill the
    // view again. Bounds of 400 by 800 give a container of 800 by 400 centred on (200, 400), which
    // covers 400 by 800 once turned.
    const FNRect turned{unrotated.origin, size};
    const FNPoint centre{unrotated.origin.x + unrotated.size.width / 2, unrotated.origin.y + unrotated.size.height / 2};
    // The snapshot is a sibling of the container, not a child, so it takes the unswapped bounds
    // and gets no rotation.
    if (snapshotView_) {
        snapshotView_->setBounds(unrotated);
        snapshotView_->setCenter(centre);
    }
    containerView_->setBounds(turned);
    if (contextHostView_)
        contextHostView_->setFrame(turned);
    if (wallpaperEffectView_) {
        wallpaperEffectView_->setFrame(turned);
        // The host view and the wallpaper share the container, and the order in which they were
        // added isn't relied on: each layout puts the wallpaper behind.
        containerView_->sendSubviewToBack(wallpaperEffectView_);
    }
    containerView_->setTransform(rotationForOrientation(orientation_));
    containerView_->setCenter(centre);
}

// Hides the wallpaper ahead of the presentation; _animatePresentation then brings it back to full
// alpha.
void HTAppSwitcherContextHostWrapperView::_willAnimatePresentation()
{
    if (wallpaperEffectView_)
        wallpaperEffectView_->setAlpha(0);
}

void HTAppSwitcherContextHostWrapperView::_animatePresentation()
{
    if (wallpaperEffectView_)
        wallpaperEffectView_->setAlpha(1);
}

// Brings the live view back, as _didAnimatePresentation may have set its alpha to 0 in favour of a
// snapshot. Group opacity is on just for the dismissal, so the view and its sublayers fade as one;
// _didAnimateDismissal turns it off again.
void HTAppSwitcherContextHostWrapperView::_animateDismissal()
{
    if (contextHostView_) {
        contextHostView_->layer()->setAllowsGroupOpacity(true);
        contextHostView_->setAlpha(1);
    }
    if (wallpaperEffectView_)
        wallpaperEffectView_->setAlpha(0);
}

void HTAppSwitcherContextHostWrapperView::_didAnimateDismissal()
{
    if (contextHostView_)
        contextHostView_->layer()->setAllowsGroupOpacity(false);
}

// Swaps the live view for a snapshot when the switcher allows it. An existing snapshot is kept, so
// a repeated notification doesn't take another.
void HTAppSwitcherContextHostWrapperView::_didAnimatePresentation()
{
    if (snapshotView_ || !contextHostView_ || !contextHostManager_ || !HTAppSwitcherController::shouldProvideSnapshotIfPossible())
        return;
    snapshotView_ = contextHostManager_->snapshotViewWithContext(contextHostManager_->snapshotContextForRequester(kRequester));
    // Without a snapshot the live view must stay visible, so its alpha is changed only after this
    // check.
    if (!snapshotView_)
        return;
    insertSubviewBelowSubview(snapshotView_, containerView_);
    contextHostView_->setAlpha(0);
    // The new snapshot has not been placed yet; layoutSubviews gives it its bounds and centre.
    setNeedsLayout();
}
