/*
 * Fills the side of the main display with a list of application pages and turns a tap on one into
 * a workspace request for that application in the side role. On appearance the controller builds
 * the ordered items and hands them to the item view controller, which asks back for pages; these
 * are kept in a map by item string and may carry an app view. A transition must go from start,
 * through progress, to its end, and its state, direction and progress steer choosing, scene
 * hosting, wallpaper blur and the orientation lock. Disappearing empties the list and lets the
 * pages and their app views go.
 */
#include "layout/HTSideSwitcherViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTIconModel.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLowQualityDarkBlurEffect.h"
#include "layout/HTSceneDimmingView.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutWindow.h"
#include "layout/HTSideAppState.h"
#include "device/HTOrientationLockManager.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUIBackgroundStyle.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHScene.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "wallpaper/HTWallpaperController.h"
#include "foundation/FNAssert.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "switcher/HTAppSwitcherModel.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWVisualEffectView.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// One string names both the asker in scene hosting and the reason for the orientation lock
// override. Turning the override on and off must pass the same reason, or the lock would stay
// overridden.
constexpr const char* kHTSideSwitcherRequester = "HTSideSwitcherRequester";

// The white page, and the placeholder under an application's content.
std::shared_ptr<PWView> sideSwitcherWhiteView(const FNRect& frame, double alpha)
{
    // The white view paints itself opaque on construction, so the colour is replaced just for
    // another alpha, such as the 0.1 used behind an app view.
    auto white = std::make_shared<HTSideSwitcherWhiteView>(frame);
    if (alpha != 1)
        white->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, alpha));
    return white;
}

// The scene's hosting for the view's request: ahead of every other asker, or at its own priority.
void hostAppViewInFront(const HTAppView& view, bool inFront)
{
    // An invalidated view is not asked for its application. That case, an application with no main
    // scene and a scene with no host manager all end here, as there is no hosting to reorder.
    auto scene = view.isInvalidated() ? nullptr : view.application()->mainScene();
    auto hosts = scene ? scene->contextHostManager() : nullptr;
    if (!hosts)
        return;
    // Passing false does not stop the hosting: the requester stays enabled and falls back to the
    // priority its view carries.
    if (inFront)
        hosts->hostViewForRequesterEnableAndOrderFront(view.contextHostingRequester(), true);
    else
        hosts->enableHostingForRequesterPriority(view.contextHostingRequester(), view.contextHostingPriority());
}

constexpr int kHTSideSwitcherResignActiveReason = 3;
// Setting the blur and removing it must name the same priority and variant, since that pair is how
// the style is found again.
constexpr int kHTSideSwitcherWallpaperPriority = 8;
constexpr int kHTHomescreenWallpaperVariant = 1;

} // namespace

// The container.

HTSideSwitcherContainerView::HTSideSwitcherContainerView(const FNRect& frame) : HTLayoutElementContainerView(frame) {}

// Made on first use with the bounds of that moment; layoutSubviews keeps frame and orientation up
// to date afterwards. Layout asks for it too, so the wrapper exists after the first layout even
// when there is no background view.
const std::shared_ptr<HTOrientationTransformWrapperView>& HTSideSwitcherContainerView::_backgroundWrapperView()
{
    if (!backgroundWrapperView_) {
        backgroundWrapperView_ = std::make_shared<HTOrientationTransformWrapperView>(bounds());
        backgroundWrapperView_->setContentOrientation(orientation());
        addSubview(backgroundWrapperView_);
    }
    return backgroundWrapperView_;
}

void HTSideSwitcherContainerView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    // The view already in place is left alone, without being detached or causing a layout. Null
    // takes the background away and leaves the empty wrapper for the next one.
    if (view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (backgroundView_)
        _backgroundWrapperView()->addContentView(backgroundView_);
    // The wrapper may just have been added above the content. The layout asked for here sends it
    // to the back; without it the background could cover the pages.
    setNeedsLayout();
}

FNRect HTSideSwitcherContainerView::contentRectForLayout() const
{
    // The content is measured in its own turned coordinates, with the origin at zero. Bounds of
    // 320 by 1024 give 1024 by 320 for orientations 3 and 4, and stay 320 by 1024 for the others.
    FNSize size = bounds().size;
    if (orientation() == 3 || orientation() == 4)
        std::swap(size.width, size.height);
    return FNRect::make(0, 0, size.width, size.height);
}

void HTSideSwitcherContainerView::layoutSubviews()
{
    HTLayoutElementContainerView::layoutSubviews();
    auto& wrapper = _backgroundWrapperView();
    wrapper->setContentOrientation(orientation());
    wrapper->setFrame(bounds());
    sendSubviewToBack(wrapper);
}

std::shared_ptr<PWView> HTSideSwitcherContainerView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTLayoutElementContainerView::hitTestWithEvent(point, event);
    // At dimming level zero the dimming view can still be what the touch hits, although it dims
    // nothing, so the touch is offered to the content. At another level the dimming view keeps it,
    // which stops touches from reaching a dimmed list.
    if (dimmingLevel() != 0 || !hit || hit != adornmentView()->dimmingView() || !contentView())
        return hit;
    // Hit testing expects a point in the receiver's own coordinates, hence the conversion. When
    // the content finds nothing there, the dimming view remains the answer.
    auto found = contentView()->hitTestWithEvent(convertPointToView(point, contentView().get()), event);
    return found ? found : hit;
}

// The icon over a page.

std::shared_ptr<HTIconOverlayDarkeningView> HTIconOverlayDarkeningView::make(const FNRect& frame, std::shared_ptr<HTIcon> icon,
                                                                           std::shared_ptr<HTIconViewMap> map)
{
    // The constructor fetches the icon view but does not add it to the hierarchy. That happens
    // here, so an overlay built directly through the constructor would hold an icon that does not
    // show.
    auto view = std::make_shared<HTIconOverlayDarkeningView>(frame, std::move(icon), std::move(map));
    if (view->iconView_) {
        view->iconView_->setFrame(PWRectCenteredIntegralRect(view->iconView_->bounds(), view->bounds()));
        view->addSubview(view->iconView_);
    }
    return view;
}

HTIconOverlayDarkeningView::HTIconOverlayDarkeningView(const FNRect& frame, std::shared_ptr<HTIcon> icon,
                                                       std::shared_ptr<HTIconViewMap> map)
    : PWView(frame), icon_(std::move(icon)), iconViewMap_(std::move(map))
{
    // The icon view comes from the shared map and must go back to it: the page recycles it by icon
    // when it drops the overlay. Without a map the overlay has no icon view, which the other
    // methods allow for.
    if (iconViewMap_)
        iconView_ = iconViewMap_->iconViewForIcon(icon_);
}

void HTIconOverlayDarkeningView::layoutSubviews()
{
    // The icon view keeps its own size and is moved to the middle whenever the overlay changes
    // size. A 60 by 60 icon in a 102 by 102 overlay goes to (21, 21).
    if (iconView_)
        iconView_->setFrame(PWRectCenteredIntegralRect(iconView_->bounds(), bounds()));
}

// The white page.

HTSideSwitcherWhiteView::HTSideSwitcherWhiteView(const FNRect& frame, std::shared_ptr<HTDisplayItem> item)
    : PWView(frame), displayItem_(std::move(item))
{
    setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
}

void HTSideSwitcherWhiteView::setCornerRadius(double radius)
{
    layer()->setCornerRadius(radius);
}

double HTSideSwitcherWhiteView::cornerRadius() const
{
    return layer()->cornerRadius();
}

// A page.

HTSideSwitcherPageView::HTSideSwitcherPageView(const FNRect& frame, std::shared_ptr<HTDisplayItem> item, bool shouldShowAppIconAsOverlay)
    : HTAppSwitcherPageView(frame), shouldShowAppIconAsOverlay_(shouldShowAppIconAsOverlay)
{
    setDisplayItem(std::move(item));
    setShadowStyle(HTAppSwitcherPageShadowStyleNone);
    // Clipping is what makes the rounded corners cut the content. It would also cut off a shadow
    // drawn outside the page, and the style set above asks for none.
    setClipsToBounds(true);
    setCornerRadius(kDefaultCornerRadius);
}

// The base class keeps the delegate under its general type. The cast gives null both for no
// delegate and for one of another kind, so callers have to test the result.
std::shared_ptr<HTSideSwitcherPageViewDelegate> HTSideSwitcherPageView::sideSwitcherDelegate() const
{
    return std::dynamic_pointer_cast<HTSideSwitcherPageViewDelegate>(delegate());
}

void HTSideSwitcherPageView::setDelegate(const std::shared_ptr<HTAppSwitcherPageViewDelegate>& delegate)
{
    HTAppSwitcherPageView::setDelegate(delegate);
    auto side = std::dynamic_pointer_cast<HTSideSwitcherPageViewDelegate>(delegate);
    // The map is fetched once, when the delegate is set, and no icon can be shown without it. The
    // delegate must therefore be in place before the page becomes visible.
    iconViewMap_ = side ? side->iconViewMapForSwitcherPageView(*this) : nullptr;
}

void HTSideSwitcherPageView::prepareToBecomeVisibleIfNecessary()
{
    HTAppSwitcherPageView::prepareToBecomeVisibleIfNecessary();
    // The icon is borrowed from the map while the page is visible and given back when it becomes
    // invisible, so a long list does not hold an icon view for pages out of sight.
    _configureAppIconAsOverlayIfNecessary();
}

void HTSideSwitcherPageView::respondToBecomingInvisibleIfNecessary()
{
    _removeAppIconAsOverlayIfNecessary();
    HTAppSwitcherPageView::respondToBecomingInvisibleIfNecessary();
}

std::shared_ptr<HTIconOverlayDarkeningView> HTSideSwitcherPageView::overlayView() const
{
    return std::dynamic_pointer_cast<HTIconOverlayDarkeningView>(overlay());
}

void HTSideSwitcherPageView::_configureAppIconAsOverlayIfNecessary()
{
    const auto& item = displayItem();
    // The flag keeps a repeated call from fetching a second icon view and replacing the overlay
    // without recycling the first. Items that are not applications go without an icon.
    if (!shouldShowAppIconAsOverlay_ || isShowingAppIconAsOverlay_ || !item || item->type() != HTDisplayItemTypeApp)
        return;
    auto model = iconViewMap_ ? iconViewMap_->iconModel() : nullptr;
    auto icon = model ? model->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr;
    if (!icon)
        return;
    const FNRect b = bounds();
    // The overlay starts one point larger on each side, so that it covers the page's edges. A 100
    // by 100 page with its origin at zero gets an overlay at (-1, -1), 102 by 102.
    auto overlay = HTIconOverlayDarkeningView::make(FNRect::make(b.origin.x - 1, b.origin.y - 1, b.size.width + 2, b.size.height + 2),
                                                    icon, iconViewMap_);
    // The alpha may have been set while no overlay existed. setOverlayAlpha keeps the value, and a
    // new overlay picks it up here instead of appearing at full strength.
    overlay->setAlpha(overlayAlpha_);
    setOverlay(overlay);
    isShowingAppIconAsOverlay_ = true;
}

void HTSideSwitcherPageView::_removeAppIconAsOverlayIfNecessary()
{
    if (!shouldShowAppIconAsOverlay_ || !isShowingAppIconAsOverlay_)
        return;
    // The icon is reached through the overlay, so its view has to be recycled before the overlay
    // is cleared below. Doing it afterwards would leave nothing to find the icon by.
    if (auto overlay = overlayView(); overlay && iconViewMap_ && overlay->icon())
        iconViewMap_->recycleViewForIcon(overlay->icon());
    setOverlay(nullptr);
    isShowingAppIconAsOverlay_ = false;
}

FNAffineTransform HTSideSwitcherPageView::_overlayTransform() const
{
    auto side = sideSwitcherDelegate();
    return side ? side->overlayViewTransformForPageView(*this) : FNAffineTransform::identity();
}

void HTSideSwitcherPageView::prepare()
{
    // A page that has a view is already prepared, and returning here avoids a second set of
    // recognizers. The first call needs the page to be owned by a shared_ptr, because it uses
    // shared_from_this, so it cannot be made from the constructor.
    if (view())
        return;
    _addHitTestBlocker();
    setView(sideSwitcherWhiteView(bounds(), 1));
    auto self = std::static_pointer_cast<HTSideSwitcherPageView>(shared_from_this());
    // The handlers hold the page weakly. The page keeps the recognizers, so a strong pointer
    // inside their handlers would form a cycle that keeps the page alive after the list drops it.
    std::weak_ptr<HTSideSwitcherPageView> weak = self;
    const auto attach = [&](const std::shared_ptr<PWGestureRecognizer>& recognizer, void (HTSideSwitcherPageView::*action)(const std::shared_ptr<PWGestureRecognizer>&)) {
        recognizer->addTargetAction(self, [weak, action](const std::shared_ptr<PWGestureRecognizer>& sender) {
            if (auto page = weak.lock())
                ((*page).*action)(sender);
        });
        recognizer->setDelegate(std::static_pointer_cast<PWGestureRecognizerDelegate>(self));
        addGestureRecognizer(recognizer);
    };
    longPress_ = std::make_shared<PWLongPressGestureRecognizer>();
    // This recognizer chooses nothing: it gives the visible feedback of a press held for
    // kPressFeedbackDuration, while the two tap recognizers make the choice.
    longPress_->setMinimumPressDuration(kPressFeedbackDuration);
    attach(longPress_, &HTSideSwitcherPageView::_handleLongPressGesture);
    // Only marks the finger's arrival: the single tap waits for it.
    pressDown_ = std::make_shared<PWLongPressGestureRecognizer>();
    // With no minimum duration the press begins as soon as the finger lands, which lets its state
    // stand for a finger accepted at touch time.
    pressDown_->setMinimumPressDuration(0);
    attach(pressDown_, &HTSideSwitcherPageView::_handlePressDownGesture);
    tap_ = std::make_shared<PWTapGestureRecognizer>();
    attach(tap_, &HTSideSwitcherPageView::_handleTapGesture);
    doubleTap_ = std::make_shared<PWTapGestureRecognizer>();
    doubleTap_->setNumberOfTapsRequired(2);
    attach(doubleTap_, &HTSideSwitcherPageView::_handleTapGesture);
}

bool HTSideSwitcherPageView::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    // The single tap needs a press-down that got past Possible and did not fail. The press-down is
    // put to the delegate's test as the finger lands, so a touch refused because the list was
    // moving fast does not become a choice when the list has slowed by the time the finger lifts.
    if (recognizer == tap_ && (pressDown_->state() == State::Possible || pressDown_->state() == State::Failed))
        return false;
    // Recognizers that do not belong to this page's four are not judged here and may begin.
    if (recognizer != tap_ && recognizer != doubleTap_ && recognizer != pressDown_ && recognizer != longPress_)
        return true;
    auto delegate = sideSwitcherDelegate();
    // A double tap is reported as 2, which lets it through on a moving list; the other three count
    // as 1 and are subject to the speed test. Without a delegate none of the four begins.
    return delegate && delegate->canSelectPageView(*this, recognizer == doubleTap_ ? 2 : 1);
}

// Nothing to do here: gestureRecognizerShouldBegin reads the recognizer's state, and that is all
// the press-down is needed for.
void HTSideSwitcherPageView::_handlePressDownGesture(const std::shared_ptr<PWGestureRecognizer>&) {}

void HTSideSwitcherPageView::_handleTapGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // Single and double taps both arrive here. The flag stays up until the first has been
    // delivered, so two taps recognized close together lead to one choice.
    if (activating_ || recognizer->state() != PWGestureRecognizerState::Recognized)
        return;
    // The page gives under the finger, and the choice follows a moment later.
    activating_ = true;
    _squishAfterDelay(0);
    std::weak_ptr<HTSideSwitcherPageView> weak = std::static_pointer_cast<HTSideSwitcherPageView>(shared_from_this());
    // The page may be purged during the delay, hence the weak pointer. The delegate is looked up
    // on delivery, not at the tap, and makes its own checks again. Whatever it decides, the page
    // springs back and accepts taps once more.
    FNQueue::main()->asyncAfter(kTapDeliveryDelay, [weak] {
        auto page = weak.lock();
        if (!page)
            return;
        if (auto delegate = page->sideSwitcherDelegate())
            delegate->selectedPageView(*page);
        page->_unsquishAfterDelay(0);
        page->activating_ = false;
    });
}

void HTSideSwitcherPageView::_handleLongPressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    switch (recognizer->state()) {
    case PWGestureRecognizerState::Began: {
        auto delegate = sideSwitcherDelegate();
        // A press on a page that cannot be chosen gets no feedback. The count of 1 applies the
        // same speed test as a single tap.
        if (delegate && delegate->canSelectPageView(*this, 1))
            _squishAfterDelay(0);
        else
            _unsquishAfterDelay(0);
        break;
    }
    case PWGestureRecognizerState::Changed:
        // The page follows whether the finger is still on it.
        if (bounds().containsPoint(recognizer->locationInView(std::static_pointer_cast<PWView>(shared_from_this()))))
            _squishAfterDelay(0);
        else
            _unsquishAfterDelay(0);
        break;
    // The end of the press, a cancel and a failure all come here, so a held press does not leave
    // the page shrunk behind it.
    default:
        _unsquishAfterDelay(0);
        break;
    }
}

void HTSideSwitcherPageView::_squishAfterDelay(double delay)
{
    _animateTransformAfterDelay(FNAffineTransform::scale(kSquishScale, kSquishScale), delay);
}

void HTSideSwitcherPageView::_unsquishAfterDelay(double delay)
{
    _animateTransformAfterDelay(FNAffineTransform::identity(), delay);
}

void HTSideSwitcherPageView::_animateTransformAfterDelay(const FNAffineTransform& transform, double delay)
{
    // Already there or on its way: every finger move must not restart the spring.
    if (this->transform() == transform)
        return;
    std::weak_ptr<HTSideSwitcherPageView> weak = std::static_pointer_cast<HTSideSwitcherPageView>(shared_from_this());
    PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(
        delay, 0, 0,
        [weak, transform] {
            if (auto page = weak.lock())
                page->setTransform(transform);
        },
        nullptr);
}

void HTSideSwitcherPageView::setContentView(const std::shared_ptr<PWView>& content)
{
    // Null is ignored, so the content can be replaced but not cleared this way. The view already
    // in place is left as it is.
    if (!content || content == view())
        return;
    // The new content takes over the alpha of the old, so that a swap during a fade does not show
    // as a jump: content replaced at 0.4 continues at 0.4. With no earlier view it starts at 1.
    const double alpha = view() ? view()->alpha() : 1;
    content->setAlpha(alpha);
    setView(content);
    // Page content that rounds its own corners is given the page's radius. Other views depend on
    // the page's clipping alone.
    if (auto page = std::dynamic_pointer_cast<HTAppSwitcherPageContentView>(content))
        page->setCornerRadius(cornerRadius());
}

std::shared_ptr<HTAppView> HTSideSwitcherPageView::appView() const
{
    // Null while the page shows plain white or other content, so callers also use this to ask
    // whether the page has an app view.
    return std::dynamic_pointer_cast<HTAppView>(view());
}

void HTSideSwitcherPageView::invalidate()
{
    // The icon's view is recycled first. The helper returns early when no icon is showing, so the
    // lines after it also clear an overlay of another kind. A second call finds no icon overlay
    // and no app view left, and so does no harm when a page is let go twice.
    _removeAppIconAsOverlayIfNecessary();
    setOverlay(nullptr);
    isShowingAppIconAsOverlay_ = false;
    // An app view is no page content of its own: it is let go here, and white takes its place.
    if (auto live = appView()) {
        live->invalidate();
        setContentView(sideSwitcherWhiteView(bounds(), 1));
    }
}

void HTSideSwitcherPageView::setOverlayAlpha(double alpha)
{
    overlayAlpha_ = alpha;
    HTAppSwitcherPageView::setOverlayAlpha(alpha);
}

void HTSideSwitcherPageView::layoutSubviews()
{
    HTAppSwitcherPageView::layoutSubviews();
    // Without the switcher to ask, the content still fills the page.
    if (!delegate() && view()) {
        // Bounds and centre are set instead of the frame, because a frame is not dependable on a
        // view that has a transform.
        view()->setBounds(FNRect{{0, 0}, bounds().size});
        view()->setCenter({bounds().midX(), bounds().midY()});
    }
    // The overlay may carry the scale from _overlayTransform. Bounds give its size before that
    // scale; a frame would mix the two.
    if (const auto& overlay = this->overlay())
        overlay->setBounds(FNRect{{0, 0}, bounds().size});
}

// The switcher.

HTSideSwitcherViewController::HTSideSwitcherViewController(std::shared_ptr<SHSDisplay> display)
    : HTLayoutElementViewController(std::move(display)),
      resignActiveAssertion_(std::make_shared<SHUIApplicationSceneDeactivationAssertion>(kHTSideSwitcherResignActiveReason))
{
}

HTSideSwitcherViewController::~HTSideSwitcherViewController()
{
    if (iconViewMap_)
        iconViewMap_->invalidate();
    // The assertion is normally given up when the view disappears. Giving it up here too covers a
    // controller destroyed while it still holds one, so that the application does not stay
    // inactive.
    resignActiveAssertion_->relinquish();
}

std::shared_ptr<HTIconViewMap> HTSideSwitcherViewController::iconViewMapForSwitcherPageView(const HTSideSwitcherPageView&)
{
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    // Made once the icon model is there; a new model (a reload of the shell) gets a new map.
    if (model && (!iconViewMap_ || iconViewMap_->iconModel() != model)) {
        // The old map is invalidated before it is replaced, as its icon views belong to a model no
        // longer in use. Without any model the present map, possibly null, is returned unchanged.
        if (iconViewMap_)
            iconViewMap_->invalidate();
        auto self = std::static_pointer_cast<HTSideSwitcherViewController>(shared_from_this());
        // The side switcher lives on the main display.
        iconViewMap_ = HTIconViewMap::withIconModelScreenDelegateViewDelegate(model, PWScreen::mainScreen(), self, self);
    }
    return iconViewMap_;
}

FNAffineTransform HTSideSwitcherViewController::overlayViewTransformForPageView(const HTSideSwitcherPageView& page) const
{
    // The icon grows and shrinks with the page, measured against the final item width. With a
    // final width of 300, a page 600 wide scales it by 2 and one 300 wide by 1. A width of zero
    // gives 1, which avoids the division.
    const double finalWidth = _itemSize().width;
    const double scale = finalWidth > 0 ? page.bounds().size.width / finalWidth : 1;
    // The overlay turns about its centre, the middle of the page: a plain scale keeps the icon there.
    return FNAffineTransform::scale(scale, scale);
}

HTViewClass HTSideSwitcherViewController::iconViewClassForIconLocation(HTIconViewMap&, const std::shared_ptr<HTIcon>&, int)
{
    return HTViewClass::of<HTIconView>();
}

std::shared_ptr<HTWindow> HTSideSwitcherViewController::windowForRecycledViewsInViewMap(HTReusableViewMap&)
{
    auto coordinator = HTSceneManagerCoordinator::sharedInstance();
    // The window is looked up through the display's scene manager at each call. A missing
    // coordinator, display or manager gives null.
    auto manager = coordinator && display() ? coordinator->sceneManagerForDisplay(display()) : nullptr;
    return manager ? manager->window() : nullptr;
}

std::shared_ptr<HTSideSwitcherViewController> HTSideSwitcherViewController::sharedInstance()
{
    // The controller has to be owned by a shared_ptr, as it is here, because loading its view,
    // making pages and choosing one all use shared_from_this.
    static FNProcessWide<HTSideSwitcherViewController> shared(
        [] { return std::make_shared<HTSideSwitcherViewController>(SHDisplayManager::mainDisplay()); });
    return shared.get();
}

std::shared_ptr<PWColor> HTSideSwitcherViewController::grabberColorForGrabberStatePressed(int style, bool pressed)
{
    if (style == 1)
        return PWColor::colorWithWhiteAlpha(pressed ? 0.7 : 0.52, 1);
    return PWColor::colorWithWhiteAlpha(pressed ? 0.8 : 0.4, 1);
}

int HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(int style, bool)
{
    return style == 1 ? 3 : 1;
}

bool HTSideSwitcherViewController::_supportsHighQualityBlurInOverlayMode()
{
    return HTUIGraphicsQuality() >= kHTUIGraphicsQualityFull;
}

std::shared_ptr<HTSideSwitcherContainerView> HTSideSwitcherViewController::sideSwitcherContainerView()
{
    // The static cast relies on loadView having installed a container of this type. Calling view()
    // also loads it when needed, so this can be the first call that touches the view.
    return std::static_pointer_cast<HTSideSwitcherContainerView>(view());
}

void HTSideSwitcherViewController::loadView()
{
    auto container = std::make_shared<HTSideSwitcherContainerView>();
    // The side switcher shows no grabber of its own.
    container->setSideSwitcherGrabberStyle(2);
    setView(container);
}

void HTSideSwitcherViewController::viewDidLoad()
{
    HTLayoutElementViewController::viewDidLoad();
    _configureBackgroundView();
    // The item view controller does not exist until the view is loaded. Methods that use it call
    // view() first, test it for null, or run at a stage when the view has been loaded.
    itemViewController_ = std::make_shared<HTSideSwitcherScrollingItemViewController>();
    itemViewController_->setDelegate(std::static_pointer_cast<HTSideSwitcherViewController>(shared_from_this()));
    addChildViewController(itemViewController_);
    sideSwitcherContainerView()->setContentView(itemViewController_->view());
}

void HTSideSwitcherViewController::willBeginTransitionToVisible(bool visible)
{
    // The layout element is made once and kept for later transitions. Without a display its type
    // is 0. It is set before the base class handles the transition.
    if (!_displayLayoutElement()) {
        const int displayType = display() ? static_cast<int>(display()->type()) : 0;
        _setDisplayLayoutElement(
            std::make_shared<SHDisplayLayoutElement>(displayType, HTSDisplayLayoutElementSideSwitcherIdentifier, "HTSDisplayLayoutElement"));
    }
    HTLayoutElementViewController::willBeginTransitionToVisible(visible);
    // A presentation that succeeded over a pinned layout leaves its wallpaper blur in place, so
    // hiding has to take it away, here with a quarter-second fade.
    if (!visible)
        HTWallpaperController::sharedInstance()->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
            kHTSideSwitcherWallpaperPriority, kHTHomescreenWallpaperVariant, GWUIAnimationFactory::factoryWithDuration(0.25));
    // The list is built when the switcher comes on screen, whether or not appearance is forwarded.
    if (visible && !viewCurrentlyAppeared_)
        viewWillAppear(false);
}

void HTSideSwitcherViewController::viewWillLayoutSubviews()
{
    // The list is laid out in the content's orientation and so takes the turned rectangle, not the
    // container's bounds, whose width and height may be swapped.
    if (itemViewController_)
        itemViewController_->view()->setFrame(sideSwitcherContainerView()->contentRectForLayout());
}

std::string HTSideSwitcherViewController::appViewRequesterIdentifier(const HTAppView&) const
{
    return kHTSideSwitcherRequester;
}

void HTSideSwitcherViewController::_hostInFront(const std::shared_ptr<HTAppView>& view)
{
    // One app view at a time is ordered in front. The former one is lowered before the new one is
    // raised, and null lowers it without raising another. The pointer is weak, so a view that is
    // already gone counts as none and needs no lowering.
    auto previous = frontHostedAppView_.lock();
    if (previous == view)
        return;
    if (previous)
        hostAppViewInFront(*previous, false);
    frontHostedAppView_ = view;
    if (view)
        hostAppViewInFront(*view, true);
}

void HTSideSwitcherViewController::forgetPages()
{
    // The front view is not lowered first, because the app views are about to be invalidated along
    // with their pages. Dropping the pointer keeps a later _hostInFront from reaching back to one
    // of them.
    frontHostedAppView_.reset();
    for (const auto& [key, page] : switcherPageViews_)
        page->invalidate();
    switcherPageViews_.clear();
    hostedApplicationDisplayItems_.clear();
}

void HTSideSwitcherViewController::viewWillAppear(bool animated)
{
    HTLayoutElementViewController::viewWillAppear(animated);
    hasActivatedItemWhileVisible_ = false;
    // Loads the view if it has not been loaded yet, since that creates the item view controller
    // used on the next line.
    view();
    itemViewController_->setScrollEnabled(true);
    // The layout may have become pinned or unpinned since the last appearance, so the blur is
    // decided afresh.
    _configureBackgroundView();
    // The order is settled here for the whole appearance, so pages do not move about while the
    // user is looking through them.
    displayItems_ = _initialDisplayItemsList();
    itemViewController_->viewWillAppear(animated);
    itemViewController_->setDisplayItems(displayItems_);
    viewCurrentlyAppeared_ = true;
    view()->setNeedsLayout();
}

void HTSideSwitcherViewController::viewWillDisappear(bool animated)
{
    // The flag falls first, so a tap still waiting for delivery is refused. The list is then
    // emptied while the page map is intact, as removing pages may call back to purge them, and
    // forgetPages clears whatever remains.
    viewCurrentlyAppeared_ = false;
    if (itemViewController_)
        itemViewController_->setDisplayItems({});
    forgetPages();
    displayItems_.clear();
    resignActiveAssertion_->relinquish();
    HTLayoutElementViewController::viewWillDisappear(animated);
}

std::vector<std::shared_ptr<HTDisplayItem>> HTSideSwitcherViewController::_initialDisplayItemsList() const
{
    auto switcherModel = HTAppSwitcherModel::sharedInstance();
    auto applications = HTApplicationController::sharedInstance();
    auto icons = HTIconController::sharedInstance();
    auto iconModel = icons ? icons->model() : nullptr;
    auto top = HTWorkspaceTopApplication();
    const std::string primary = top ? top->bundleIdentifier() : std::string();

    // An item qualifies when it is an application other than the one on top, is known to the
    // application controller, is capable of running beside another, and has a visible icon.
    // Without an icon model nothing qualifies and the list is empty.
    auto eligible = [&](const std::shared_ptr<HTDisplayItem>& item) {
        if (!item || item->type() != HTDisplayItemTypeApp || item->displayIdentifier() == primary)
            return false;
        auto application = applications->applicationWithBundleIdentifier(item->displayIdentifier());
        if (!application || !application->isMosaicCapable())
            return false;
        auto icon = iconModel ? iconModel->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr;
        return icon && iconModel->isIconVisible(icon);
    };

    std::vector<std::shared_ptr<HTDisplayItem>> list;
    std::set<std::string> listed;
    // The first source to name an item decides its place. With B used at the side, then A, B, C
    // from the main switcher and A to D by name, the result is B, A, C, D. Eligibility is tested
    // before the item is recorded.
    auto append = [&](const std::vector<std::shared_ptr<HTDisplayItem>>& source) {
        for (const auto& item : source)
            if (eligible(item) && listed.insert(item->uniqueStringRepresentation()).second)
                list.push_back(item);
    };
    if (switcherModel) {
        append(switcherModel->displayItemsForAppsOfRoles({HTLayoutRoleSide, HTLayoutRoleExternallyManagedSide}));
        append(switcherModel->mainSwitcherDisplayItems());
    }
    auto installed = applications->allApplications();
    // This sorts a local copy. Letter case is ignored, so "mail" stands next to "Maps", and equal
    // names keep the order in which they came.
    std::stable_sort(installed.begin(), installed.end(), [](const auto& a, const auto& b) {
        return strcasecmp(a->displayName().c_str(), b->displayName().c_str()) < 0;
    });
    std::vector<std::shared_ptr<HTDisplayItem>> byName;
    for (const auto& application : installed)
        byName.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, application->bundleIdentifier()));
    append(byName);
    return list;
}

bool HTSideSwitcherViewController::_sideSwitcherIsPinned() const
{
    // Read from the workspace at each call, so the answer can change between two calls. A layout
    // state of another kind, or one without a side application, counts as not pinned.
    auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(HTMainWorkspace::sharedInstance()->layoutState());
    return state && state->sideAppState() && state->sideAppState()->isPinned();
}

void HTSideSwitcherViewController::_configureBackgroundView()
{
    auto container = sideSwitcherContainerView();
    // A pinned switcher has no blur of its own; the home-screen wallpaper is blurred during the
    // transition instead. When it is not pinned, a background already in place is kept rather than
    // built again.
    if (_sideSwitcherIsPinned()) {
        container->setBackgroundView(nullptr);
        return;
    }
    if (container->backgroundView())
        return;
    std::shared_ptr<PWBlurEffect> effect;
    if (_supportsHighQualityBlurInOverlayMode())
        effect = PWBlurEffect::effectWithStyle(2);
    else
        effect = HTLowQualityDarkBlurEffect::effect();
    container->setBackgroundView(std::make_shared<PWVisualEffectView>(effect));
}

FNSize HTSideSwitcherViewController::_itemSize() const
{
    // The screen's fixed (portrait) bounds, so the size does not turn with the interface.
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    // Both sides are rounded for the screen's scale so that page edges fall on whole pixels and do
    // not look soft.
    return {HTFloatRoundForMainScreenScale(bounds.size.width * kFinalItemSizeFraction),
            HTFloatRoundForMainScreenScale(bounds.size.height * kFinalItemSizeFraction)};
}

FNSize HTSideSwitcherViewController::_nativeItemSize()
{
    auto content = sideSwitcherContainerView()->contentView();
    // Asking for the container loads the view, and with it the content. Should there be no
    // content, the size is zero.
    return content ? content->bounds().size : FNSize{};
}

bool HTSideSwitcherViewController::isScrollEnabled() const
{
    return !itemViewController_ || itemViewController_->isScrollEnabled();
}

std::shared_ptr<HTSideSwitcherPageView> HTSideSwitcherViewController::pageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    // The key is the item's string and not its address, so another item object for the same
    // application finds the same page. A null item finds none.
    auto found = item ? switcherPageViews_.find(item->uniqueStringRepresentation()) : switcherPageViews_.end();
    return found == switcherPageViews_.end() ? nullptr : found->second;
}

// The list's questions.

std::shared_ptr<HTSideSwitcherPageView>
HTSideSwitcherViewController::sideSwitcherScrollerViewForDisplayItem(Scroller&, const std::shared_ptr<HTDisplayItem>& item)
{
    // A starting transition may have made the page before the list asks for it. Returning that one
    // keeps a single page, and a single app view, for each item. Unlike pageViewForDisplayItem,
    // this needs an item that is not null.
    if (auto page = pageViewForDisplayItem(item))
        return page;
    auto page = std::make_shared<HTSideSwitcherPageView>(FNRect::make(0, 0, 100, 100), item, item->type() == HTDisplayItemTypeApp);
    auto self = std::static_pointer_cast<HTSideSwitcherViewController>(shared_from_this());
    // Setting the delegate also gives the page its icon map, so it has to happen before the page
    // can become visible.
    page->setDelegate(self);
    page->prepare();
    // An application's page shows its app view, white until the application's content is asked for.
    auto application = item->type() == HTDisplayItemTypeApp
                           ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier())
                           : nullptr;
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    // Without an application or a layout controller the page keeps the white view that prepare()
    // gave it.
    if (application && layout) {
        if (auto live = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
                application, HTLayoutRoleSide, layout->layoutState(), std::static_pointer_cast<HTAppViewHostRequester>(self))) {
            live->setPlaceholderView(sideSwitcherWhiteView(live->bounds(), 1));
            live->setBackgroundView(sideSwitcherWhiteView(live->bounds(), 0.1));
            live->setForcesStatusBarHidden(true);
            live->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModePlaceholder, HTAppViewDisplayModeOptionAllowFallback,
                                                                      nullptr, nullptr);
            // The app view fades as one picture. Without group opacity its layers would fade
            // separately and show through one another when the page's alpha drops.
            live->layer()->setAllowsGroupOpacity(true);
            page->setContentView(live);
        }
    }
    // The map keeps the page until the list purges it or forgetPages clears them all.
    switcherPageViews_[item->uniqueStringRepresentation()] = page;
    return page;
}

void HTSideSwitcherViewController::sideSwitcherScrollerPurgeView(Scroller&, const std::shared_ptr<HTSideSwitcherPageView>& page)
{
    FN_ASSERT(!page->superview(), "pageview should be removed from the hierarchy at this point so that it not reused");
    // The page lets its app view go and recycles its icon before it leaves the map. If the item is
    // scrolled back later, it gets a new page that starts white.
    page->invalidate();
    switcherPageViews_.erase(page->displayItem()->uniqueStringRepresentation());
}

bool HTSideSwitcherViewController::sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(Scroller&,
                                                                                               const std::shared_ptr<HTDisplayItem>& item)
{
    // The hosted set is small; the list may hold every installed application.
    if (!hostedApplicationDisplayItems_.count(item->uniqueStringRepresentation()))
        return false;
    // Items join the hosted set when a transition starts with them, so an application shown from
    // here keeps its page in the hierarchy while scrolled out of view. One that is no longer in
    // the list is not kept.
    return std::any_of(displayItems_.begin(), displayItems_.end(), [&](const auto& d) { return d->isEqual(item.get()); });
}

// Choosing.

bool HTSideSwitcherViewController::canSelectPageView(const HTSideSwitcherPageView&, unsigned taps) const
{
    // Nothing can be chosen while the switcher is away, during a transition, or once a choice has
    // been made and is still pending.
    if (!viewCurrentlyAppeared_ || HTSideSwitcherIsTransitioning(transitionState_) || hasActivatedItemWhileVisible_)
        return false;
    // A single tap on a list still moving fast is taken for a stop, not a choice.
    return taps > 1 || !itemViewController_ || itemViewController_->contentOffsetSpeedInScrollingDirection() <= 0.2;
}

// Undoes what selectedPageView locked. It is reached when the workspace turns the request down at
// once and when the validator refuses it later; running it for both does no harm.
void HTSideSwitcherViewController::_allowChoosingAgain()
{
    hasActivatedItemWhileVisible_ = false;
    if (itemViewController_)
        itemViewController_->setScrollEnabled(true);
}

void HTSideSwitcherViewController::selectedPageView(const HTSideSwitcherPageView& page)
{
    // The tests of canSelectPageView are repeated because the tap arrives after a delay in which a
    // transition may have begun or another page been chosen. Speed is left out: it was judged when
    // the gesture began.
    if (!viewCurrentlyAppeared_ || HTSideSwitcherIsTransitioning(transitionState_) || hasActivatedItemWhileVisible_)
        return;
    const auto item = page.displayItem();
    auto application = item && item->type() == HTDisplayItemTypeApp
                           ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier())
                           : nullptr;
    if (!application)
        return;
    // The lock is set before the request is made. The validator may run inside that call and
    // release it, and setting it afterwards would undo the release and leave the list unable to
    // accept a choice.
    hasActivatedItemWhileVisible_ = true;
    itemViewController_->setScrollEnabled(false);
    std::weak_ptr<HTSideSwitcherViewController> weak = std::static_pointer_cast<HTSideSwitcherViewController>(shared_from_this());
    const bool accepted = HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [application](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setSource(HTMainWorkspaceTransitionSourceSideAppSwitcher);
            request->setEventLabelWithFormat("ActivateSideApplication = %@", application->bundleIdentifier());
            auto entity = HTWorkspaceApplication::entityForApplication(application);
            // The entity is captured by reference, which relies on the block being run before
            // modifyApplicationContext returns.
            request->modifyApplicationContext([&entity](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, HTLayoutRoleSide);
            });
        },
        [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>&) {
            // The layout is read when the request comes to run, since it may have changed since
            // the tap. An application can take the side role only next to a primary one, so a
            // layout without a primary element refuses it.
            auto state = HTMainWorkspace::sharedInstance()->layoutState();
            if (state && state->elementWithRole(HTLayoutRolePrimary))
                return true;
            // Refused when it came to run: another page may be chosen.
            if (auto controller = weak.lock())
                controller->_allowChoosingAgain();
            return false;
        });
    if (!accepted)
        _allowChoosingAgain();
}

// Transition.

int HTSideSwitcherViewController::_sideSwitcherGrabberStyleForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    auto application = item && item->type() == HTDisplayItemTypeApp
                           ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier())
                           : nullptr;
    auto scene = application ? application->mainScene() : nullptr;
    auto settings = scene ? scene->clientSettings() : nullptr;
    // Without an application, a scene or its client settings there is no status bar to imitate,
    // and the answer is 2, the value loadView uses for no grabber.
    if (!settings)
        return 2;
    // The grabber takes the place of the status bar the application shows, in its style.
    if (settings->statusBarHidden())
        return 2;
    return settings->statusBarStyle() == 1 ? 1 : 0;
}

void HTSideSwitcherViewController::setTransitionState(unsigned state)
{
    // The check needs both the old and the new state, so it comes before the assignment. The steps
    // taken in this class are idle to running, running to finishing, and finishing to idle.
    HTSideSwitcherCheckTransitionStateChange(transitionState_, state);
    transitionState_ = state;
}

void HTSideSwitcherViewController::startTransitionWithDisplayItemPresentingFromDisplayMode(const std::shared_ptr<HTDisplayItem>& item,
                                                                                          bool presenting, int displayMode)
{
    FN_PARAMETER_ASSERT_TEXT(item != nullptr, "displayItem");
    FN_PARAMETER_ASSERT_TEXT(!HTSideSwitcherIsTransitioning(transitionState_), "!HTSideSwitcherIsTransitioning([self transitionState])");
    setTransitionState(HTSideSwitcherTransitionStateRunning);
    // Progress measures how far the switcher is shown, whichever way it moves: 0 is put away and 1
    // is fully shown. A dismissal therefore starts at 1.
    transitionProgress_ = presenting ? 0 : 1;
    transitionPresenting_ = presenting;
    transitioningDisplayItem_ = item;
    // The item stays in the set after this transition ends, so a later dismissal that chooses
    // another application knows this page has content worth a still.
    hostedApplicationDisplayItems_.insert(item->uniqueStringRepresentation());
    view();
    itemViewController_->setSideSwitcherGrabberStyle(_sideSwitcherGrabberStyleForDisplayItem(item));
    if (presenting) {
        // The application shrinks into its page as itself. The layout keeps its own view of it,
        // hidden, asking at a higher priority: the page is what shows, so the page hosts.
        if (auto live = sideSwitcherScrollerViewForDisplayItem(*itemViewController_, item)->appView()) {
            // The mode passed in replaces the placeholder the page was made with, so the
            // application's content shows from the first frame. A dismissal makes no use of this
            // argument.
            live->setDisplayModeOptionsWithAnimationFactoryCompletion(displayMode, HTAppViewDisplayModeOptionAllowFallback, nullptr, nullptr);
            _hostInFront(live);
        }
        // Layout is forced now so that the pages have their places before the item view controller
        // starts moving them.
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    } else {
        // The others keep a still of how they look while the chosen one grows out.
        for (const auto& listed : displayItems_) {
            // The chosen page must stay live while it grows. Pages that have not been part of a
            // transition are still placeholders, so a snapshot of them would gain nothing.
            if (listed->isEqual(item.get()) || !hostedApplicationDisplayItems_.count(listed->uniqueStringRepresentation()))
                continue;
            auto page = pageViewForDisplayItem(listed);
            if (auto live = page ? page->appView() : nullptr)
                live->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveSnapshot,
                                                                          HTAppViewDisplayModeOptionAllowFallback, nullptr, nullptr);
        }
    }
    itemViewController_->startTransitionWithDisplayItemPresenting(item, presenting);
    _startUpdatingWallpaperForTransition();
    // The override is switched off in endTransitionWithSuccess, so a transition once started has
    // to be ended, whatever its outcome.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kHTSideSwitcherRequester);
    // The application shown inside the switcher stops being active.
    const std::string identifier = item->displayIdentifier();
    // The identifier is captured by value because the predicate outlives this call. A scene with
    // no client process does not match. The assertion is held past the end of the transition,
    // until the view disappears or the controller is destroyed.
    resignActiveAssertion_->acquireWithPredicate([identifier](const std::shared_ptr<SHScene>& scene) {
        const auto& process = scene->clientProcess();
        return process && process->bundleIdentifier() == identifier;
    });
}

void HTSideSwitcherViewController::setTransitionProgress(float progress)
{
    FN_PARAMETER_ASSERT_TEXT(HTSideSwitcherIsTransitioning(transitionState_), "HTSideSwitcherIsTransitioning([self transitionState])");
    // Stored first, because the wallpaper update takes its fraction from the member and not from
    // an argument.
    transitionProgress_ = progress;
    _updateWallpaperForTransition();
    itemViewController_->setTransitionProgress(progress);
}

void HTSideSwitcherViewController::prepareToEndTransitionAnimated(bool animated)
{
    // Any state but running returns here, so the call may be repeated or come when idle.
    // endTransitionWithSuccess makes it as well, for callers that end without preparing.
    if (transitionState_ != HTSideSwitcherTransitionStateRunning)
        return;
    setTransitionState(HTSideSwitcherTransitionStateFinishing);
    itemViewController_->prepareToEndTransitionAnimated(animated);
}

void HTSideSwitcherViewController::endTransitionWithSuccess(bool success)
{
    FN_PARAMETER_ASSERT_TEXT(HTSideSwitcherIsTransitioning(transitionState_), "HTSideSwitcherIsTransitioning([self transitionState])");
    prepareToEndTransitionAnimated(false);
    // A successful presentation or a failed dismissal ends shown.
    const bool shown = success == transitionPresenting_;
    // The final value is set before the wallpaper is finished below, which copies it into the
    // blur's fraction.
    transitionProgress_ = shown ? 1 : 0;
    // Put away, the page gives the hosting back to the layout's view, shown again.
    if (!shown)
        _hostInFront(nullptr);
    _endWallpaperForTransitionWithSuccess(success);
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kHTSideSwitcherRequester);
    itemViewController_->endTransitionWithSuccess(success);
    // The state turns idle after the item view controller has finished, so pages cannot be chosen
    // while the list is still being put in order.
    setTransitionState(HTSideSwitcherTransitionStateIdle);
    transitioningDisplayItem_ = nullptr;
}

float HTSideSwitcherViewController::heightFromTopForFinalItemSize()
{
    // The height may be asked for before the first appearance; loading the view makes sure that
    // the item view controller is there to answer.
    view();
    return itemViewController_->heightFromTopForFinalItemSize();
}

// The transitioning page's mode, for the layout's view of the same application to match.
int HTSideSwitcherViewController::displayModeForTransitioningDisplayItem() const
{
    // The finishing stage counts as transitioning here. When idle, or when the page has no app
    // view, the layout is told to decide the mode for itself.
    if (transitionState_ == HTSideSwitcherTransitionStateIdle || !transitioningDisplayItem_)
        return HTAppViewDisplayModeAutomatic;
    auto page = pageViewForDisplayItem(transitioningDisplayItem_);
    auto live = page ? page->appView() : nullptr;
    return live ? live->displayMode() : HTAppViewDisplayModeAutomatic;
}

// The home-screen wallpaper blurs while the switcher presents over a pinned layout.

void HTSideSwitcherViewController::_startUpdatingWallpaperForTransition()
{
    if (!_sideSwitcherIsPinned())
        return;
    auto wallpaper = HTWallpaperController::sharedInstance();
    if (transitionPresenting_) {
        // The state is kept as a member so that later progress calls can change the fraction and
        // pass the rest on as it was. A dismissal sets up no state and fades the existing blur
        // away at once.
        wallpaperBlurTransitionState_ = {2, HTBackgroundStyleForStyleIndex(4), 0};
        wallpaper->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
            wallpaperBlurTransitionState_, kHTSideSwitcherWallpaperPriority, kHTHomescreenWallpaperVariant, nullptr);
    } else {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kHTSideSwitcherWallpaperPriority, kHTHomescreenWallpaperVariant,
                                                                                 GWUIAnimationFactory::factoryWithDuration(0.25));
    }
}

void HTSideSwitcherViewController::_updateWallpaperForTransition()
{
    // A dismissal is left out because its start has already begun removing the blur; setting the
    // style again here would bring it back.
    if (!_sideSwitcherIsPinned() || !transitionPresenting_)
        return;
    // Progress is used directly, so 0.3 gives a fraction of 0.3. No animation factory is passed:
    // the stream of progress calls supplies the movement.
    wallpaperBlurTransitionState_.transitionFraction = transitionProgress_;
    HTWallpaperController::sharedInstance()->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        wallpaperBlurTransitionState_, kHTSideSwitcherWallpaperPriority, kHTHomescreenWallpaperVariant, nullptr);
}

void HTSideSwitcherViewController::_endWallpaperForTransitionWithSuccess(bool success)
{
    if (!_sideSwitcherIsPinned() || !transitionPresenting_)
        return;
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaperBlurTransitionState_.transitionFraction = transitionProgress_;
    wallpaper->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        wallpaperBlurTransitionState_, kHTSideSwitcherWallpaperPriority, kHTHomescreenWallpaperVariant, nullptr);
    // A cancelled presentation has just been set to fraction 0, so removing the style without
    // animation causes no visible jump. After a success the blur stays at 1 until the switcher is
    // dismissed or hidden.
    if (!success)
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kHTSideSwitcherWallpaperPriority,
                                                                                 kHTHomescreenWallpaperVariant, nullptr);
}
