/*
 * Runs the pull-down notification sheet: its view tree, its position under the finger, its grabber
 * tab and its shift for reachability. The root holds a clipping view, which holds a container that
 * slides vertically, which holds the content. Positions come in root coordinates through
 * positionContentForTouchAtLocation, which moves either the tab alone or the whole sheet and hangs
 * the tab in the root or the container to match. Pages, widgets and bulletins are passed on to the
 * layout controller that make() attaches. Reachability changes run as queued workspace events that
 * hold a lock until their animation ends.
 */
#include "notificationcenter/HTNotificationCenterViewController.h"

#include "aggregation/AGClient.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTChevronView.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationsBulletinCell.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kBackdropStyle = 11050;
constexpr std::int64_t kStatusBarStyle = 303;
// This name and the style above equal the ones HTNotificationCenterNavigationBarBackgroundView
// declares, so a change made only here leaves the two views with different values.
constexpr const char* kBackdropGroupName = "HTNotificationCenterBackdropGroupName";

// The device's platform class, not the screen's idiom: a tablet-idiom screen elsewhere is not a pad.
bool isPadClass() { return HTDeviceIsTablet(); }

// Asks the screen, so the answer can differ from isPadClass; with no main screen it is false.
bool isPadIdiom()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

// Grows the rect outward to whole points: x 10.5 with width 20 becomes x 10 with width 21, since
// the right edge 30.5 rounds up to 31.
FNRect integral(const FNRect& rect)
{
    const double minX = std::floor(rect.minX()), minY = std::floor(rect.minY());
    return FNRect::make(minX, minY, std::ceil(rect.maxX()) - minX, std::ceil(rect.maxY()) - minY);
}

// The sheet's root: while its layer does not hit-test as opaque, only the grabber tab takes
// touches, so that they pass through everywhere else while the tab hangs alone.
class HTNotificationCenterRootView : public HTUISizeObservingView {
public:
    using HTUISizeObservingView::HTUISizeObservingView;
    // Weak, and empty until viewDidLoad sets it; while it is empty and the layer is not opaque to
    // hit tests, the root returns no hit at all.
    std::weak_ptr<PWView> tab;

    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override
    {
        auto hit = HTUISizeObservingView::hitTestWithEvent(point, event);
        if (layer()->hitTestsAsOpaque() || !hit)
            return hit;
        auto grabberTab = tab.lock();
        // The chevron and the background inside the tab count as the tab. A null result for other
        // hits is what lets the touch go on to whatever lies behind the sheet.
        return grabberTab && (hit == grabberTab || hit->isDescendantOfView(grabberTab.get())) ? hit : nullptr;
    }
};

} // namespace

HTNotificationCenterViewController::HTNotificationCenterViewController() = default;

HTNotificationCenterViewController::~HTNotificationCenterViewController()
{
    // The root may be held elsewhere and outlive the controller, so its link back is cut here. The
    // cast gives null if no view was loaded, and then there is nothing to do.
    if (auto root = std::dynamic_pointer_cast<HTUISizeObservingView>(viewIfLoaded()))
        root->setDelegate(nullptr);
}

std::shared_ptr<HTNotificationCenterViewController> HTNotificationCenterViewController::make()
{
    // The child's action handler, the recognizer's target and the weak references need a shared
    // pointer to the controller, which its constructor cannot give; the wiring is therefore done
    // here, after construction.
    auto controller = std::make_shared<HTNotificationCenterViewController>();
    int mask = 0;
    if (isPadIdiom())
        mask |= HTNotificationCenterLayoutViewController::kTwoColumnsWhenWide;
    // The comparison is strict: a tablet with a reference height of 1024 does not get the tall
    // bit, one with 1366 does. The wide bit depends on the idiom alone, so the two bits are
    // independent.
    if (isPadClass() && PWScreen::mainScreen()->_referenceBounds().size.height > 1024)
        mask |= HTNotificationCenterLayoutViewController::kTwoColumnsWhenTall;
    controller->layoutViewController_ = HTNotificationCenterLayoutViewController::initForNotificationCenterLayoutMode(mask);
    controller->layoutViewController_->setBulletinActionHandler(controller);
    controller->addChildViewController(controller->layoutViewController_);
    controller->layoutViewController_->didMoveToParentViewController(controller);
    // The blocks below hold the controller weakly, so neither the registered observer nor the
    // recognizer, which the controller itself owns, keeps it alive.
    std::weak_ptr<HTNotificationCenterViewController> weak = controller;
    controller->observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto sheet = weak.lock())
                sheet->_backgroundContrastDidChange();
        }));
    // Where reachability is not supported the recognizer stays null, and the code that attaches or
    // removes it tests for that. It hears nothing until _activateReachability adds it to the
    // container.
    if (HTReachabilityManager::reachabilitySupported()) {
        controller->tapToCancelReachabilityGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
        controller->tapToCancelReachabilityGestureRecognizer_->addTargetAction(
            controller, [weak](const auto& recognizer) {
                if (auto sheet = weak.lock())
                    sheet->handleCancelReachabilityGesture(recognizer);
            });
        controller->tapToCancelReachabilityGestureRecognizer_->setDelegate(controller);
    }
    return controller;
}

void HTNotificationCenterViewController::setDelegate(const std::shared_ptr<HTNotificationCenterViewControllerDelegate>& delegate)
{
    if (delegate_.lock() == delegate)
        return;
    // Held weakly, so the owner must keep the delegate alive. A null delegate, or one that offers
    // no widget host, leaves the layout controller's widget delegate as it was.
    delegate_ = delegate;
    if (delegate) {
        if (auto widgets = delegate->widgetViewControllerHostDelegate(*this))
            layoutViewController_->setWidgetDelegate(widgets);
    }
}

int HTNotificationCenterViewController::layoutMode() const
{
    // Width must exceed height, so a square view counts as tall, and so does a view that is not
    // loaded yet. On a tablet 1024 by 768 gives PadWide and 768 by 1024 gives PadTall.
    const bool wide = isViewLoaded() && viewIfLoaded()->bounds().size.width > viewIfLoaded()->bounds().size.height;
    if (isPadClass())
        return wide ? HTModalLayoutModePadWide : HTModalLayoutModePadTall;
    return wide ? HTModalLayoutModePhoneWide : HTModalLayoutModePhoneTall;
}

// View tree.

void HTNotificationCenterViewController::loadView()
{
    auto root = std::make_shared<HTNotificationCenterRootView>(PWScreen::mainScreen()->bounds());
    // Recorded before the delegate is set, so that a first size report with this same width is not
    // taken for a change.
    observedWidth_ = root->bounds().size.width;
    root->setDelegate(self());
    root->setOpaque(false);
    setView(root);
}

void HTNotificationCenterViewController::viewDidLoad()
{
    // Builds the tree from the outside in, each view sized from the bounds of the one around it.
    // The grabber tab is built too but gets no superview here; positionContentForTouchAtLocation
    // decides where it hangs.
    PWViewController::viewDidLoad();
    const auto& root = viewIfLoaded();
    // With the flag invalid the next call writes to the layer even if the stored value is already
    // true.
    viewHitTestingValid_ = false;
    _setViewHitTestsAsOpaque(true);

    clippingView_ = std::make_shared<PWView>(root->bounds());
    clippingView_->setOpaque(false);
    clippingView_->setClipsToBounds(true);
    root->addSubview(clippingView_);

    containerView_ = std::make_shared<PWView>(clippingView_->bounds());
    containerView_->setOpaque(false);
    containerView_->setClipsToBounds(true);
    clippingView_->addSubview(containerView_);
    // Has to follow the creation of the container, since _validateBackground returns at once
    // without one.
    _validateBackground();

    contentView_ = std::make_shared<PWView>(containerView_->bounds());
    contentView_->setOpaque(false);
    containerView_->addSubview(contentView_);
    const FNRect content = contentView_->bounds();

    statusBar_ = std::make_shared<PWStatusBar>(FNRect::make(content.minX(), content.minY(), content.size.width, PWStatusBar::kHeight));
    if (auto application = PWApplication::sharedApplication())
        statusBar_->setOrientation(application->statusBarOrientation());
    statusBar_->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(kStatusBarStyle, false));
    contentView_->addSubview(statusBar_);

    const FNRect container = containerView_->bounds();
    // Centred on the container's bottom strip. This frame only serves until the first positioning
    // call replaces it, but the chevron is laid out against its size below.
    grabberContentView_ = std::make_shared<PWView>(
        FNRect::make((container.size.width - kTabWidth) / 2, container.size.height - kGrabberStripHeight, kTabWidth, kTabHeight));
    grabberContentView_->setOpaque(false);
    grabberContentView_->setClipsToBounds(true);
    // The cast relies on loadView having set a root of exactly this type; a different root there
    // would make it undefined behaviour.
    static_cast<HTNotificationCenterRootView&>(*root).tab = grabberContentView_;
    grabberBackgroundView_ = _newBackgroundView();
    // _newBackgroundView sizes its result to the container, so the copy for the tab has to be cut
    // down to the tab's bounds.
    grabberBackgroundView_->setFrame(grabberContentView_->bounds());
    grabberContentView_->addSubview(grabberBackgroundView_);
    grabberView_ = _newGrabberView();
    grabberContentView_->addSubview(grabberView_);
    _layoutGrabberView(6, 2);
    // The grabber may have been enabled before the view loaded, when _setGrabberSoloMode returns
    // without effect; this applies the solo look belatedly.
    if (grabberEnabled_)
        _setGrabberSoloMode(true);

    bottomSeparator_ = HTNotificationSeparatorView::separatorForCurrentState();
    contentView_->addSubview(bottomSeparator_);

    modeClippingView_ = std::make_shared<PWView>();
    modeClippingView_->setOpaque(false);
    modeClippingView_->setClipsToBounds(true);
    contentView_->addSubview(modeClippingView_);
    modeClippingView_->addSubview(layoutViewController_->view());
    // The mode clip was made without a frame, so one pass is run by hand to size the finished
    // tree.
    viewWillLayoutSubviews();
}

void HTNotificationCenterViewController::viewWillLayoutSubviews()
{
    PWViewController::viewWillLayoutSubviews();
    // Before viewDidLoad has made the content view there is nothing to fit, and the members used
    // below are still null.
    if (!contentView_)
        return;
    // Nothing resizes by itself: every pass fits the tree to the root.
    // The clip keeps the insets it was given, however the root's size changes (a turn).
    const FNRect root = viewIfLoaded()->bounds();
    const FNEdgeInsets& insets = clippingInsets_;
    clippingView_->setFrame(FNRect::make(insets.left, insets.top, root.size.width - insets.left - insets.right,
                                         root.size.height - insets.top - insets.bottom));
    const FNRect clip = clippingView_->bounds();
    // Only the size is replaced. The origin says how far the sheet is pulled down, and a layout
    // pass must not move it.
    FNRect container = containerView_->frame();
    container.size = clip.size;
    containerView_->setFrame(container);
    if (backgroundView_)
        backgroundView_->setFrame(containerView_->bounds());
    // The origin is kept here too, because reachability shifts the content inside the container.
    FNRect content = contentView_->frame();
    content.size = container.size;
    contentView_->setFrame(content);
    const FNRect bounds = contentView_->bounds();
    statusBar_->setFrame(FNRect::make(bounds.minX(), bounds.minY(), bounds.size.width, PWStatusBar::kHeight));
    const double separatorHeight = bottomSeparator_->frame().size.height;
    // The separator's lower edge rests on the grabber strip. Its x and its height are its own and
    // are carried over.
    bottomSeparator_->setFrame(FNRect::make(bottomSeparator_->frame().minX(), bounds.size.height - kGrabberStripHeight - separatorHeight,
                                            bounds.size.width, separatorHeight));
    const double top = PWStatusBar::kHeight + HTNotificationCenterPadTopInset();
    const double bottom = separatorHeight + kGrabberStripHeight;
    // The pages get what remains between the status bar and the separator. With a content height
    // of 568, a top of 20 and a bottom of 30, the clip starts at 20 and is 518 high.
    modeClippingView_->setFrame(FNRect::make(bounds.minX(), bounds.minY() + top, bounds.size.width, bounds.size.height - top - bottom));
    if (layoutViewController_->isViewLoaded())
        layoutViewController_->viewIfLoaded()->setFrame(modeClippingView_->bounds());
}

void HTNotificationCenterViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // setBlursBackground only marks the background as out of date; this is where a loaded sheet
    // gets the new one, before it shows.
    _validateBackground();
}

void HTNotificationCenterViewController::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    // Returns shifted content to its place once the sheet is gone. If reachability is not showing,
    // the event finds that out in _deactivateReachability and only releases its lock.
    _runReachabilityTransaction(false, true);
    HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
}

void HTNotificationCenterViewController::sizeObservingViewDidChangeSize(HTUISizeObservingView&, FNSize size)
{
    // Only a new width matters, as the tab is centred across it: 320 by 568 to 320 by 480 does
    // nothing, a turn to 568 by 320 does.
    const bool widthChanged = size.width != observedWidth_;
    observedWidth_ = size.width;
    if (!widthChanged)
        return;
    // The tab is only detached. The next positioning call finds it without its expected superview
    // and hangs it again at the new centre.
    if (grabberContentView_)
        grabberContentView_->removeFromSuperview();
    // An empty rect means not worked out yet, so the lent grabber's place will be measured afresh.
    grabberContentViewFrameForRegisteredGrabber_ = {};
}

// Background.

std::shared_ptr<PWView> HTNotificationCenterViewController::_newBackgroundView()
{
    // Serves both the sheet and the tab. Without a container the view gets a zero rect, and the
    // caller has to set a frame.
    const FNRect bounds = containerView_ ? containerView_->bounds() : FNRect{};
    if (blursBackground_) {
        // The style's own tint stands for a blur of what lies below, which backdrops do not draw.
        auto backdrop = std::make_shared<_PWBackdropView>(
            bounds, _PWBackdropViewSettings::settingsForPrivateStyle(kBackdropStyle, HTGraphicsQuality()));
        // Above quality 10 the sheet's and the tab's backdrops carry the same group name; at 10 or
        // below they carry none.
        if (HTGraphicsQuality() > 10)
            backdrop->setGroupName(kBackdropGroupName);
        backdrop->setAppliesOutputSettingsAnimationDuration(0);
        backdrop->setComputesColorSettings(false);
        // While viewDidLoad builds the first backgrounds there is no chevron yet; _newGrabberView
        // then sets the same mode by itself.
        if (HTGraphicsQuality() <= 10 && grabberView_)
            grabberView_->setDrawsAsBackdropOverlayWithBlendMode(2);
        return backdrop;
    }
    auto plain = std::make_shared<PWView>(bounds);
    plain->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.2, 1.0));
    return plain;
}

std::shared_ptr<_PWBackdropView> HTNotificationCenterViewController::backdropView() const
{
    // Null when the background is the plain view, as well as before one has been built.
    return std::dynamic_pointer_cast<_PWBackdropView>(backgroundView_);
}

void HTNotificationCenterViewController::_validateBackground()
{
    // Without a container the background stays marked invalid, so the call in viewDidLoad still
    // builds it.
    if (backgroundValid_ || !containerView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    // Built even while the background is switched off, so that setShowsBackground has a view to
    // insert later.
    backgroundView_ = _newBackgroundView();
    // Index 0 puts it behind the content and the tab, whichever of them are already in the
    // container.
    if (showsBackground_)
        containerView_->insertSubviewAtIndex(backgroundView_, 0);
    backgroundValid_ = true;
}

void HTNotificationCenterViewController::setShowsBackground(bool shows)
{
    if (shows == showsBackground_)
        return;
    showsBackground_ = shows;
    // The view is detached but kept, so showing it again needs no rebuild. Before loading, only
    // the flag changes, and _validateBackground reads it later.
    if (!shows && backgroundView_)
        backgroundView_->removeFromSuperview();
    else if (shows && backgroundView_ && containerView_)
        containerView_->insertSubviewAtIndex(backgroundView_, 0);
}

void HTNotificationCenterViewController::setBlursBackground(bool blurs)
{
    if (blurs == blursBackground_)
        return;
    blursBackground_ = blurs;
    // The old background stays in place until _validateBackground runs again at the next
    // appearance.
    backgroundValid_ = false;
}

// Grabber.

std::shared_ptr<HTChevronView> HTNotificationCenterViewController::_newGrabberView() const
{
    auto chevron = HTChevronView::withColor(colorForElement(0));
    // The two settings of the blend mode work in sequence: quality 100 gives 3, or 0 with enhanced
    // contrast; 50 gives 0; 10 or less ends at 2 whatever the contrast setting.
    const bool vibrant = !PWAccessibilityIsEnhanceBackgroundContrastEnabled() && HTGraphicsQuality() == 100;
    chevron->setDrawsAsBackdropOverlayWithBlendMode(vibrant ? 3 : 0);
    if (HTGraphicsQuality() <= 10)
        chevron->setDrawsAsBackdropOverlayWithBlendMode(2);
    chevron->setAlpha(1.0);
    chevron->sizeToFit();
    chevron->setState(HTChevronView::None);
    return chevron;
}

void HTNotificationCenterViewController::_layoutGrabberView(double topInset, double lift)
{
    // Centres the chevron in the part of the tab below topInset, then raises it by lift. In a tab
    // of 60 by 30 with a chevron of 36 by 10, an inset of 6 and a lift of 2 give x 12 and y 6 + 7
    // - 2 = 11.
    const FNRect tab = grabberContentView_->bounds();
    const FNSize size = grabberView_->bounds().size;
    const double x = std::floor(tab.minX() + (tab.size.width - size.width) / 2);
    const double y = std::floor(tab.minY() + topInset + (tab.size.height - topInset - size.height) / 2) - lift;
    grabberView_->setFrame(FNRect::make(x, y, size.width, size.height));
}

void HTNotificationCenterViewController::_setGrabberSoloMode(bool solo)
{
    if (!grabberContentView_)
        return;
    // A chevron drawn without a blend mode keeps the colour it was made with; only an overlay one
    // turns brighter when the tab hangs alone.
    if (grabberView_->backdropOverlayBlendMode() != 0)
        grabberView_->setColor(PWColor::colorWithWhiteAlpha(solo ? 0.75 : 0.52, 1.0));
    // Riding on the sheet, the tab has the sheet's background behind it and hides its own. Alone
    // it needs its own, with rounded corners.
    grabberBackgroundView_->setHidden(!solo);
    grabberContentView_->layer()->setCornerRadius(solo ? 6 : 0);
}

FNRect HTNotificationCenterViewController::grabberContentRect() const
{
    // Uses the root, not the container, so the strip stays at the bottom of the screen area
    // wherever the sheet is. Before loading, the width is zero.
    const FNRect root = viewIfLoaded() ? viewIfLoaded()->bounds() : FNRect{};
    return FNRect::make(0, root.size.height - kGrabberStripHeight, root.size.width, kGrabberStripHeight);
}

void HTNotificationCenterViewController::setGrabberViewEnabled(bool enabled)
{
    if (enabled == grabberEnabled_)
        return;
    grabberEnabled_ = enabled;
    // The lock follows the enabled flag here, whereas registering a shared grabber enables the tab
    // and clears the lock.
    grabberLockEngaged_ = enabled;
    _setGrabberSoloMode(enabled && !registeredGrabberView_);
}

void HTNotificationCenterViewController::registerSharedGrabberViewWithHideBlock(const std::shared_ptr<HTChevronView>& grabber,
                                                                                std::function<void(bool)> hideBlock)
{
    // Registering the same grabber again changes nothing, and the new hide block is then dropped.
    if (grabber == registeredGrabberView_)
        return;
    registeredGrabberView_ = grabber;
    registeredGrabberHideBlock_ = std::move(hideBlock);
    // The sheet's chevron takes on the lent one's state without animation, so the two look alike
    // when one stands in for the other.
    if (grabber && grabberView_)
        grabberView_->setStateAnimated(grabber->state(), false);
    grabberContentViewFrameForRegisteredGrabber_ = {};
    // A null grabber also switches the tab off, which is how unregisterSharedGrabberView ends the
    // loan.
    grabberEnabled_ = grabber != nullptr;
    grabberLockEngaged_ = false;
    // Detached so that the next positioning call places it by the rules for the new grabber.
    if (grabberContentView_)
        grabberContentView_->removeFromSuperview();
}

std::shared_ptr<HTChevronView> HTNotificationCenterViewController::unregisterSharedGrabberView()
{
    // Copied first, because the call below clears the member. The result is null if nothing was
    // lent.
    auto lent = registeredGrabberView_;
    registerSharedGrabberViewWithHideBlock(nullptr, nullptr);
    return lent;
}

void HTNotificationCenterViewController::presentGrabberView()
{
    if (grabberEnabled_)
        positionContentForTouchAtLocation({0, kTabHeight});
}

void HTNotificationCenterViewController::dismissGrabberView()
{
    if (grabberEnabled_)
        positionContentForTouchAtLocation({0, 0});
}

FNRect HTNotificationCenterViewController::_defaultGrabberContentViewFrame() const
{
    // The top 6 points lie above the edge. _layoutGrabberView is given the same 6 as its inset, so
    // the chevron is centred in the part that shows.
    return integral(FNRect::make((containerView_->bounds().size.width - kTabWidth) / 2, -6, kTabWidth, kTabHeight));
}

FNRect HTNotificationCenterViewController::_grabberContentViewFrameForRegisteredGrabber()
{
    // The cached rect is used until a width change or a new registration empties it. With the
    // grabber off or none lent, the result is the empty rect.
    if (!grabberContentViewFrameForRegisteredGrabber_.isEmpty() || !grabberEnabled_ || !registeredGrabberView_)
        return grabberContentViewFrameForRegisteredGrabber_;
    const auto& root = viewIfLoaded();
    // From the lender's view, through the screen, into the sheet's root.
    const FNRect onScreen = registeredGrabberView_->superview()
                                ? registeredGrabberView_->superview()->convertRectToView(registeredGrabberView_->frame(), nullptr)
                                : registeredGrabberView_->frame();
    const FNRect lent = root->convertRectFromView(onScreen, nullptr);
    // Picks the tab's top so that the chevron inside it falls on the lent one: a lent grabber at y
    // 500 and a chevron 11 down the tab put the tab at 489.
    const double y = lent.minY() - grabberView_->frame().minY();
    grabberContentViewFrameForRegisteredGrabber_ =
        integral(FNRect::make((containerView_->bounds().size.width - kTabWidth) / 2, y, kTabWidth, kTabHeight));
    return grabberContentViewFrameForRegisteredGrabber_;
}

void HTNotificationCenterViewController::_insertGrabberContentViewBelowContent()
{
    // Below the content but above the background, which sits at index 0.
    containerView_->insertSubviewBelowSubview(grabberContentView_, contentView_);
}

// Position.

FNRect HTNotificationCenterViewController::_containerFrameInRootView(bool presentation) const
{
    // The presentation frame is what shows in the middle of an animation, the plain frame is where
    // the animation will end. Either is in the clipping view's coordinates and is converted to the
    // root's.
    const FNRect frame = presentation ? containerView_->presentationFrame() : containerView_->frame();
    return clippingView_->convertRectToView(frame, viewIfLoaded().get());
}

void HTNotificationCenterViewController::_setContainerFrameInRootView(const FNRect& frame)
{
    // The inverse of _containerFrameInRootView. With a top clipping inset of 20, a root y of -100
    // is stored as -120.
    containerView_->setFrame(clippingView_->convertRectFromView(frame, viewIfLoaded().get()));
}

void HTNotificationCenterViewController::_setViewHitTestsAsOpaque(bool opaque)
{
    auto root = std::dynamic_pointer_cast<HTNotificationCenterRootView>(viewIfLoaded());
    // With no root yet the wish is only noted and marked as not applied; viewDidLoad later starts
    // from true regardless.
    if (!root) {
        viewHitTestsAsOpaque_ = opaque;
        viewHitTestingValid_ = false;
        return;
    }
    // Positioning asks for this on every touch move, so a value already on the layer is not
    // written again.
    if (viewHitTestingValid_ && viewHitTestsAsOpaque_ == opaque)
        return;
    viewHitTestsAsOpaque_ = opaque;
    root->layer()->setHitTestsAsOpaque(opaque);
    viewHitTestingValid_ = true;
}

FNRect HTNotificationCenterViewController::positionContentForTouchAtLocation(FNPoint location)
{
    // Loads the view if needed, because everything below works on the finished tree.
    view();
    const double y = std::max(0.0, location.y);
    const auto& root = viewIfLoaded();
    // A locked grabber means that only the tab follows the finger. The sheet waits above the root,
    // and its frame is returned unchanged on later calls.
    if (isGrabberLocked()) {
        FNRect container = _containerFrameInRootView();
        if (grabberContentView_->superview() != root) {
            // The caller may be inside an animation. Without this block the tab and the sheet
            // would visibly travel from their old places to the starting ones.
            PWView::performWithoutAnimation([&] {
                root->addSubview(grabberContentView_);
                FNRect tab = _defaultGrabberContentViewFrame();
                tab.origin.y = -tab.size.height;
                grabberContentView_->setFrame(tab);
                // Parks the sheet with its lower edge on the top of the root, so that only the tab
                // can come into view.
                container.origin.y = -container.size.height;
                _setContainerFrameInRootView(container);
                // The root still covers the screen, so it must now let touches through everywhere
                // but on the tab.
                _setViewHitTestsAsOpaque(false);
            });
        }
        FNRect tab = grabberContentView_->frame();
        // The tab's lower edge follows the finger down to the strip height and no further. With a
        // strip of 20 and a tab of 30, y 12 gives -18, and y 20 or more gives -10.
        tab.origin.y = std::min(0.0, std::trunc(std::min(y, kGrabberStripHeight) - tab.size.height));
        grabberContentView_->setFrame(tab);
        return container;
    }

    _setViewHitTestsAsOpaque(true);
    FNRect container = _containerFrameInRootView();
    // The sheet's lower edge follows the finger and stops when the sheet is fully down: at a
    // height of 568, y 200 gives an origin of -368 and y 700 gives 0.
    container.origin.y = std::min(y, container.size.height) - container.size.height;
    _setContainerFrameInRootView(container);
    const FNRect tab = registeredGrabberView_ ? _grabberContentViewFrameForRegisteredGrabber() : _defaultGrabberContentViewFrame();
    // Until the sheet's lower edge reaches the tab's, the sheet does not carry the tab; a default
    // tab is left as it is.
    if (grabberEnabled_ && container.maxY() < tab.maxY()) {
        if (registeredGrabberView_) {
            if (grabberContentView_->superview() != containerView_)
                _insertGrabberContentViewBelowContent();
            // The tab's place is fixed in the root, so it is converted again after each move of
            // the container. That cancels the sheet's motion, and the descending sheet uncovers
            // the tab.
            grabberContentView_->setFrame(containerView_->convertRectFromView(tab, root.get()));
        }
        return container;
    }
    // From here on the sheet carries the tab. The change of parent and of look is needed only
    // once, on the first call that finds the tab hanging elsewhere.
    if (grabberContentView_->superview() != containerView_) {
        _insertGrabberContentViewBelowContent();
        _setGrabberSoloMode(false);
    }
    FNRect riding = tab;
    // The tab's lower edge meets the container's, so the tab moves with the sheet with no further
    // adjustment.
    riding.origin.y = containerView_->bounds().size.height - tab.size.height;
    grabberContentView_->setFrame(riding);
    return container;
}

void HTNotificationCenterViewController::abortAnimatedPositionChange()
{
    if (!isViewLoaded())
        return;
    auto removeMoves = [](const std::shared_ptr<PWView>& view) {
        bool removed = false;
        // Only moves and resizes are stopped; a fade or other animation on the layer runs on.
        for (const char* key : {"position", "bounds"}) {
            if (view->layer()->animationForKey(key)) {
                view->layer()->removeAnimationForKey(key);
                removed = true;
            }
        }
        return removed;
    };
    // Read before the animations go, since afterwards the layer would show its end position and
    // the sheet would jump.
    const FNRect shownTab = grabberContentView_->presentationFrame();
    // With nothing removed the frame is left alone, so a tab at rest is not written back to
    // itself.
    if (removeMoves(grabberContentView_))
        grabberContentView_->setFrame(shownTab);
    const FNRect shownContainer = _containerFrameInRootView(true);
    if (removeMoves(containerView_))
        _setContainerFrameInRootView(shownContainer);
}

FNRect HTNotificationCenterViewController::contentFrame() const
{
    // Answers without loading the view, unlike the positioning call.
    if (!isViewLoaded())
        return {};
    // While the grabber is locked the tab is what the user sees, so its frame stands for the
    // content.
    if (isGrabberLocked())
        return grabberContentView_->frame();
    return _containerFrameInRootView();
}

FNEdgeInsets HTNotificationCenterViewController::clippingInsets() const
{
    if (!clippingView_)
        return {};
    const FNRect root = viewIfLoaded()->bounds();
    const FNRect clip = clippingView_->frame();
    // Read back from the actual frame, in the order top, left, bottom, right. In a root of 320 by
    // 568, a clip from y 20 to 568 gives a top of 20 and a bottom of 0.
    return {clip.minY(), clip.minX(), root.size.height - clip.maxY(), root.size.width - clip.maxX()};
}

void HTNotificationCenterViewController::setClippingInsets(const FNEdgeInsets& insets)
{
    view();
    const FNEdgeInsets current = clippingInsets();
    if (current.top == insets.top && current.left == insets.left && current.bottom == insets.bottom && current.right == insets.right)
        return;
    // The sheet stays where it is on screen while its clip changes.
    const FNRect container = _containerFrameInRootView();
    const FNRect root = viewIfLoaded()->bounds();
    // Stored because viewWillLayoutSubviews rebuilds the clip from these insets whenever the
    // root's size changes.
    clippingInsets_ = insets;
    clippingView_->setFrame(FNRect::make(insets.left, insets.top, root.size.width - insets.left - insets.right,
                                         root.size.height - insets.top - insets.bottom));
    // The frame was taken in root coordinates before the clip moved. If the top inset grows from 0
    // to 20, a container at root y 0 now gets -20 inside the clip.
    _setContainerFrameInRootView(container);
}

double HTNotificationCenterViewController::contentViewAlpha() const
{
    // The alpha belongs to the pager's view alone, so the status bar, separator and background do
    // not fade with it.
    return layoutViewController_->modeViewController()->view()->alpha();
}

void HTNotificationCenterViewController::setContentViewAlpha(double alpha)
{
    layoutViewController_->modeViewController()->view()->setAlpha(alpha);
}

// Pages.

std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>> HTNotificationCenterViewController::widgetHandlingViewControllers() const
{
    return layoutViewController_->widgetHandlingViewControllers();
}

void HTNotificationCenterViewController::runScrollTestIterationsDeltaUseAAGView(const std::string& test, int iterations, int delta,
                                                                                bool useAAGView)
{
    layoutViewController_->runScrollTestIterationsDeltaUseAAGView(test, iterations, delta, useAAGView);
}

std::shared_ptr<HTWidgetHandlingNCColumnViewController>
HTNotificationCenterViewController::widgetHandlingViewControllerForWidgetWithIdentifier(const std::string& identifier) const
{
    return layoutViewController_->widgetHandlingViewControllerForWidgetWithIdentifier(identifier);
}

std::vector<std::shared_ptr<PWViewController>> HTNotificationCenterViewController::visibleContentViewControllers() const
{
    return layoutViewController_->visibleContentViewControllers();
}

bool HTNotificationCenterViewController::isSuppressingNotificationUpdates() const
{
    const auto& notifications = layoutViewController_->notificationsViewController();
    // With no notifications page there is nothing to receive updates, and that counts as
    // suppressing them.
    return !notifications || !notifications->isRequestHandlingEnabled();
}

void HTNotificationCenterViewController::setSuppressesNotificationUpdates(bool suppresses)
{
    // The page keeps the opposite flag, hence the negation. Without a page the call has no effect.
    if (const auto& notifications = layoutViewController_->notificationsViewController())
        notifications->setRequestHandlingEnabled(!suppresses);
}

void HTNotificationCenterViewController::prepareLayoutForPresentationFromBanner()
{
    const auto& pager = layoutViewController_->modeViewController();
    pager->setSelectedViewController(layoutViewController_->notificationsViewController());
    // Layout is forced now because revealRectForBulletin measures a bulletin on this page straight
    // afterwards.
    pager->view()->layoutIfNeeded();
}

FNRect HTNotificationCenterViewController::revealRectForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    view();
    prepareLayoutForPresentationFromBanner();
    const auto& pager = layoutViewController_->modeViewController();
    FNRect rect = pager->rectForBulletin(bulletin);
    // An empty rect means the pager has no place for the bulletin; it is returned without
    // conversion, and callers should test for it.
    if (rect.isEmpty())
        return rect;
    rect = pager->view()->convertRectToView(rect, containerView_.get());
    // Turns y into the distance from the bulletin's lower edge to the container's: in a container
    // 568 high, a lower edge at 168 gives 400.
    rect.origin.y = containerView_->frame().size.height - rect.maxY();
    return rect;
}

void HTNotificationCenterViewController::updateForChangeInLockedState()
{
    if (const auto& notifications = layoutViewController_->notificationsViewController())
        notifications->updateForChangeInLockedState();
}

std::shared_ptr<PWColor> HTNotificationCenterViewController::colorForElement(int element)
{
    // Element 0 is the grabber's chevron and 1 the relevance date; other numbers give null.
    if (element == 0)
        return PWColor::colorWithWhiteAlpha(0.52, 1.0);
    if (element == 1)
        return HTNotificationsBulletinCell::defaultColorForRelevanceDateForCurrentState();
    return nullptr;
}

std::shared_ptr<PWColor> HTNotificationCenterViewController::grayControlInteractionTintColor()
{
    return PWColor::colorWithWhiteAlpha(1.0, 0.15);
}

void HTNotificationCenterViewController::_backgroundContrastDidChange()
{
    if (isViewLoaded()) {
        // The blend mode is chosen from the contrast setting when a chevron is made, so a new one
        // is built and takes over the old one's state, frame and place in the tab.
        auto replacement = _newGrabberView();
        replacement->setState(grabberView_->state());
        replacement->setFrame(grabberView_->frame());
        if (auto parent = grabberView_->superview())
            parent->insertSubviewAboveSubview(replacement, grabberView_);
        grabberView_->removeFromSuperview();
        grabberView_ = replacement;
        bottomSeparator_->updateForCurrentState();
    }
    // Told even when the sheet's own view is not loaded, as the child looks after its own views.
    layoutViewController_->_backgroundContrastDidChange();
}

// Widget host and delegate traffic.

void HTNotificationCenterViewController::hostWillPresent()
{
    // Opens an appearance transition that hostDidPresent closes, so the two calls must come in
    // pairs.
    layoutViewController_->beginAppearanceTransition(true, true);
    layoutViewController_->modeViewController()->hostWillPresent();
}

void HTNotificationCenterViewController::hostDidPresent()
{
    layoutViewController_->endAppearanceTransition();
    layoutViewController_->modeViewController()->hostDidPresent();
}

void HTNotificationCenterViewController::hostWillDismiss()
{
    // The same pairing for leaving: hostDidDismiss ends the transition begun here.
    layoutViewController_->beginAppearanceTransition(false, true);
    layoutViewController_->modeViewController()->hostWillDismiss();
}

void HTNotificationCenterViewController::hostDidDismiss()
{
    layoutViewController_->endAppearanceTransition();
    layoutViewController_->modeViewController()->hostDidDismiss();
}

std::shared_ptr<HTWidgetViewControllerDelegate> HTNotificationCenterViewController::widgetDelegate() const
{
    // The delegate is asked anew on each call, and the result is null once it has gone away.
    auto owner = delegate();
    return owner ? owner->widgetViewControllerHostDelegate(*this) : nullptr;
}

bool HTNotificationCenterViewController::handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action,
                                                                               const std::shared_ptr<POBulletin>& bulletin,
                                                                               const std::function<void()>& completion)
{
    auto owner = delegate();
    // With no delegate the result is false and the completion is not called from here.
    return owner && owner->handleActionForBulletinWithCompletion(action, bulletin, completion);
}

// Reachability.

void HTNotificationCenterViewController::handleReachabilityModeActivated()
{
    _runReachabilityTransaction(true, true);
}

void HTNotificationCenterViewController::handleReachabilityModeDeactivated()
{
    _runReachabilityTransaction(false, true);
}

void HTNotificationCenterViewController::handleCancelReachabilityGesture(const std::shared_ptr<PWGestureRecognizer>&)
{
    auto manager = HTReachabilityManager::sharedInstance();
    // Read before the mode is switched off below, so that only a tap that really ended it is
    // counted.
    if (manager->reachabilityModeActive())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch", 1);
    manager->deactivateReachabilityModeForObserver(this);
    handleReachabilityModeDeactivated();
}

bool HTNotificationCenterViewController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer != tapToCancelReachabilityGestureRecognizer_)
        return true;
    // Accepts taps only at or above the content's top edge, in the gap that reachability opens.
    // With the content moved down by 200, a tap at 150 is at -50 and begins, one at 250 is at 50
    // and does not.
    return recognizer->locationInView(contentView_).y <= 0;
}

void HTNotificationCenterViewController::_runReachabilityTransaction(bool activate, bool immediately)
{
    // The event may wait in the queue, and it must not keep the sheet alive meanwhile.
    std::weak_ptr<HTNotificationCenterViewController> weak = self();
    auto event = SHWorkspaceEvent::eventWithNameHandler(kReachabilityEventName, [weak, activate] {
        // Taken when the event runs, not when it is queued. Every way out has to give it up:
        // directly if the sheet is gone, otherwise through the completion passed along.
        auto lock = SHWorkspaceEventQueueLock::initWithReason(kReachabilityEventName);
        auto sheet = weak.lock();
        if (!sheet) {
            lock->relinquish();
            return;
        }
        // The copy of the lock's pointer keeps it alive until the animation's completion calls
        // this.
        auto release = [lock] { lock->relinquish(); };
        if (activate)
            sheet->_activateReachability(release);
        else
            sheet->_deactivateReachability(release);
    });
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    // Immediately means at the front of the queue if the event cannot run at once; otherwise it
    // goes to the back.
    if (immediately)
        queue->executeOrPrependEvent(event);
    else
        queue->executeOrAppendEvent(event);
}

void HTNotificationCenterViewController::_moveContentAndSeparatorTo(FNPoint content, FNPoint separator)
{
    // Only origins change, so the same step serves the move down and the move back.
    FNRect frame = contentView_->frame();
    frame.origin = content;
    contentView_->setFrame(frame);
    frame = bottomSeparator_->frame();
    frame.origin = separator;
    bottomSeparator_->setFrame(frame);
}

void HTNotificationCenterViewController::_activateReachability(std::function<void()> completion)
{
    // The completion is called even though nothing moves, because it releases the queue's lock.
    if (showingForReachability_ || !isViewLoaded()) {
        completion();
        return;
    }
    AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTNotificationCenterViewController", 1);
    // Taken before the first change, since _deactivateReachability animates back to exactly these
    // origins.
    preReachabilityOrigin_ = contentView_->frame().origin;
    preReachabilitySeparatorOrigin_ = bottomSeparator_->frame().origin;
    showingForReachability_ = true;
    // Attached to the container, because the taps it is meant for land above the shifted content.
    if (tapToCancelReachabilityGestureRecognizer_)
        containerView_->addGestureRecognizer(tapToCancelReachabilityGestureRecognizer_);
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
    const auto window = contentView_->window();
    const double windowHeight = window ? window->bounds().size.height : viewIfLoaded()->bounds().size.height;
    // The target is a share of the window's height, then converted to the container's coordinates:
    // 568 with a factor of 0.4 gives a window y of 227.2.
    const FNPoint inWindow = FNPoint{preReachabilityOrigin_.x, windowHeight * settings->yOffsetFactor()};
    const FNPoint target = contentView_->superview()->convertPointFromView(inWindow, nullptr);
    reachabilityOrigin_ = FNPoint{preReachabilityOrigin_.x, target.y};
    // The separator is inside the content, so it moves up by as much as the content moves down and
    // stays put on screen: content from 0 to 200 takes a separator at 540 to 340.
    reachabilitySeparatorOrigin_ =
        FNPoint{preReachabilitySeparatorOrigin_.x, preReachabilitySeparatorOrigin_.y - (reachabilityOrigin_.y - preReachabilityOrigin_.y)};

    // The tab is about to be reshaped, so its look and frame are saved for the way back.
    preReachabilityGrabberHidden_ = grabberBackgroundView_->isHidden();
    preReachabilityGrabberFrame_ = grabberContentView_->frame();
    grabberBackgroundView_->setHidden(false);
    const double h = bottomSeparator_->frame().size.height;
    const FNRect content = contentView_->frame();
    // Widens the tab to the content and lowers its top by h + 6 while its lower edge stays: y 538
    // with height 30 and h 1 becomes y 545 with height 23, still ending at 568.
    grabberContentView_->setFrame(FNRect::make(content.minX(), preReachabilityGrabberFrame_.minY() + h + 6, content.size.width,
                                               preReachabilityGrabberFrame_.size.height - (h + 6)));
    grabberBackgroundView_->setFrame(grabberContentView_->bounds());
    // The raised lift offsets the lowered top. For a 10 high chevron in the example above, it goes
    // from 538 + 11 = 549 to 545 + 3 = 548.
    _layoutGrabberView(0, h + 2);
    grabberContentView_->layer()->setAllowsGroupOpacity(false);
    grabberContentView_->setClipsToBounds(false);
    // The tab normally lies below the content; now it has to cover the content that slides down
    // behind it.
    containerView_->insertSubviewAboveSubview(grabberContentView_, contentView_);

    // The animation does not own the sheet. Its completion is called whether or not the sheet
    // still exists.
    std::weak_ptr<HTNotificationCenterViewController> weak = self();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        settings->animationFactory(),
        [weak] {
            if (auto sheet = weak.lock())
                sheet->_moveContentAndSeparatorTo(sheet->reachabilityOrigin_, sheet->reachabilitySeparatorOrigin_);
        },
        [completion = std::move(completion)](bool) { completion(); });
}

void HTNotificationCenterViewController::_deactivateReachability(std::function<void()> completion)
{
    // Makes repeated requests harmless: with nothing to undo, only the completion runs and the
    // lock is released.
    if (!showingForReachability_) {
        completion();
        return;
    }
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
    std::weak_ptr<HTNotificationCenterViewController> weak = self();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        settings->animationFactory(),
        [weak] {
            if (auto sheet = weak.lock())
                sheet->_moveContentAndSeparatorTo(sheet->preReachabilityOrigin_, sheet->preReachabilitySeparatorOrigin_);
        },
        [weak, completion = std::move(completion)](bool) {
            if (auto sheet = weak.lock()) {
                // Cleared only when the animation has ended, so an activation in between still
                // finds reachability showing and returns early.
                sheet->showingForReachability_ = false;
                if (sheet->tapToCancelReachabilityGestureRecognizer_)
                    sheet->containerView_->removeGestureRecognizer(sheet->tapToCancelReachabilityGestureRecognizer_);
                // The order matters: the tab's frame comes first, because the background and the
                // chevron are both fitted to its bounds.
                sheet->grabberContentView_->setFrame(sheet->preReachabilityGrabberFrame_);
                sheet->grabberBackgroundView_->setFrame(sheet->grabberContentView_->bounds());
                sheet->grabberBackgroundView_->setHidden(sheet->preReachabilityGrabberHidden_);
                // The same inset and lift as in viewDidLoad, which bring the chevron back to its
                // usual place.
                sheet->_layoutGrabberView(6, 2);
                sheet->grabberContentView_->layer()->setAllowsGroupOpacity(true);
                sheet->grabberContentView_->setClipsToBounds(true);
                sheet->_insertGrabberContentViewBelowContent();
            }
            // Outside the test above, so the queue's lock is released even if the sheet went away
            // during the animation.
            completion();
        });
}
