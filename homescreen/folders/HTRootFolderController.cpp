/*
 * Runs the root folder: it builds the view with an optional dock, keeps the dock's edge in step
 * with the orientation and publishes status-bar insets for applications. Under rotation style 2 a
 * rotation can carry the dock in a window of its own. The willRotate step borrows the dock view
 * and builds that window, willAnimate shows it and either slides the dock or turns its icons, and
 * didRotate gives the dock back and drops the window. The window pointer tells the later steps
 * which path was taken, so the three calls must come in this order.
 */
#include "homescreen/folders/HTRootFolderController.h"

#include "core/Hearth.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFOrientation.h"
#include "homescreen/HTDockIconListView.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/folders/HTRootFolderDockAnimationViewController.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/icons/HTDockView.h"
#include "iconmodel/HTIconListModel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"


namespace {

constexpr double kDockIconTurnFirstDelay = 0.0725;
constexpr double kDockPageControlFadeOut = 0.1;
constexpr double kDockPageControlFadeIn = 0.3;
constexpr double kAppStatusBarInsetsDuration = 0.3;

double rootDockThickness() { return HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current()); }

} // namespace

void HTRootFolderController::_initWithFolderOrientationViewMap(std::shared_ptr<HTFolder> folder, long orientation,
                                                                std::shared_ptr<HTIconViewMap> viewMap)
{
    HTFolderController::_initWithFolderOrientationViewMap(std::move(folder), orientation, std::move(viewMap));
    if (auto view = rootFolderView(); view && view->dockListView()) {
        // The dock is always on screen: its images are drawn ahead, as the current page's are.
        const auto& dock = view->dockListView();
        if (dock->model())
            dock->model()->warmUpIconImagesForLocation(dock->iconLocation());
        dock->showAllIcons();
    }
    // Under style 2 the dock may sit on another edge than the one it was built for, so the edge is
    // set now, and the insets follow the dock from the start.
    if (rotationStyle() == 2) {
        setDockEdge(_dockEdgeForInterfaceOrientation(orientation));
        managesStatusBarWidth_ = true;
    }
}

std::shared_ptr<HTFolderView> HTRootFolderController::_newContentView(const std::shared_ptr<HTFolder>& folder,
                                                                      const std::shared_ptr<HTIconViewMap>& viewMap)
{
    const FNRect frame = PWScreen::mainScreen()->bounds();
    auto root = std::dynamic_pointer_cast<HTRootFolder>(folder);
    std::shared_ptr<HTDockIconListView> dock;
    // A dock list is built when the folder is a root folder that supports a dock and has one.
    // Otherwise the view gets a null dock, and code that uses dockListView() must allow for that.
    if (root && root->supportsDock() && root->dock()) {
        dock = std::make_shared<HTDockIconListView>(root->dock(), orientation(), viewMap);
        // Laid along the bottom whatever the orientation: on a 568-high screen with a thickness of
        // 96 it starts at 472. The initialiser corrects the edge under style 2.
        dock->setFrame(FNRect::make(0, frame.size.height - rootDockThickness(), frame.size.width, rootDockThickness()));
    }
    auto view = std::make_shared<HTRootFolderView>(folder, orientation(), viewMap, frame, std::move(dock));
    view->_setUpSearch();
    return view;
}

HTIconListViewClass HTRootFolderController::listViewClass() const { return HTIconListViewClass::of<HTRootIconListView>(); }

void HTRootFolderController::setFolder(std::shared_ptr<HTFolder> folder)
{
    // The old folder has to be read before the base class replaces it. It loses its delegate
    // unless the same folder is being set again.
    if (auto old = std::dynamic_pointer_cast<HTRootFolder>(this->folder()); old && folder != old)
        old->setDelegate(nullptr);
    HTFolderController::setFolder(folder);
    // Reads the folder back after the base call, so the delegate goes to the folder now in place.
    // The controller must be owned by a shared pointer here.
    if (auto root = std::dynamic_pointer_cast<HTRootFolder>(this->folder()))
        root->setDelegate(std::static_pointer_cast<HTRootFolderController>(shared_from_this()));
}

int HTRootFolderController::rotationStyle()
{
    auto application = Hearth::sharedApplicationIfExists();
    // Without an application object the style is 0, which keeps the dock at the bottom in every
    // orientation.
    return application ? application->homeScreenRotationStyle() : 0;
}

std::uint32_t HTRootFolderController::_dockEdgeForInterfaceOrientationRotationStyle(long orientation, int rotationStyle)
{
    // Edge 4 is the bottom and 8 the right, as the frames in
    // willRotateToInterfaceOrientationDuration show. Orientation 3 under style 2 gives 8;
    // orientation 3 under another style, or orientation 1 under style 2, gives 4.
    return rotationStyle == 2 && (orientation == 3 || orientation == 4) ? 8 : 4;
}

bool HTRootFolderController::_dockLayoutReversedForInterfaceOrientationRotationStyle(long orientation,
                                                                                     int rotationStyle)
{
    // The same test as for edge 8, so the order is reversed exactly when the dock stands on the
    // right. The two conditions have to change together.
    return rotationStyle == 2 && (orientation == 3 || orientation == 4);
}

std::uint32_t HTRootFolderController::_dockEdgeForInterfaceOrientation(long orientation) const
{
    return _dockEdgeForInterfaceOrientationRotationStyle(orientation, rotationStyle());
}

bool HTRootFolderController::_dockLayoutReversedForInterfaceOrientation(long orientation) const
{
    return _dockLayoutReversedForInterfaceOrientationRotationStyle(orientation, rotationStyle());
}

bool HTRootFolderController::_shouldUseDockAnimationWindowForRotationToInterfaceOrientationDuration(long,
                                                                                                   double duration) const
{
    // One failing condition is enough to do without the window: another style, no duration, an
    // open inner folder, a foreground application scene, visible search or an active alert. The
    // dock is then placed directly.
    return rotationStyle() == 2 && duration > 0 && !innerFolderController() && !HTWorkspaceHasForegroundApplicationScenes() &&
           !HTSearchViewController::isVisible() && !HTWorkspaceActiveAlert();
}

std::shared_ptr<HTRootFolderView> HTRootFolderController::rootFolderView() const
{
    // The unchecked cast relies on _newContentView creating an HTRootFolderView. Most callers use
    // the result without a null test, so they need the content view to exist.
    return std::static_pointer_cast<HTRootFolderView>(contentView());
}

std::uint32_t HTRootFolderController::dockEdge() const { return rootFolderView()->dockEdge(); }

void HTRootFolderController::setDockEdge(std::uint32_t edge) { rootFolderView()->setDockEdge(edge); }

void HTRootFolderController::setIdleText(std::optional<std::string> text) { rootFolderView()->setIdleText(std::move(text)); }

std::vector<std::shared_ptr<HTFolderController>> HTRootFolderController::folderControllers()
{
    std::vector<std::shared_ptr<HTFolderController>> chain{self()};
    // Walks inwards, so the chain starts with this controller and ends with the innermost open
    // folder.
    for (auto inner = innerFolderController(); inner; inner = inner->innerFolderController())
        chain.push_back(inner);
    return chain;
}

bool HTRootFolderController::setCurrentPageIndexAnimated(long index, bool animated)
{
    // The dock has a list index but isn't a page to scroll to, so a request for it is refused.
    if (index == HTRootFolderView::kDockListIndex)
        return false;
    return HTFolderController::setCurrentPageIndexAnimated(index, animated);
}

bool HTRootFolderController::_listIndexIsVisible(long index) const
{
    // The dock counts as visible whichever page is showing.
    return index == HTRootFolderView::kDockListIndex || HTFolderController::_listIndexIsVisible(index);
}

bool HTRootFolderController::isDisplayingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    if (HTFolderController::isDisplayingIcon(icon))
        return true;
    auto dock = dockListView();
    return dock && icon && dock->containsIcon(icon);
}

bool HTRootFolderController::hasDock() const
{
    auto root = std::dynamic_pointer_cast<HTRootFolder>(folder());
    // Needs both the model's support and an actual list view.
    return root && root->supportsDock() && rootFolderView()->dockListView();
}

std::shared_ptr<HTIconListView> HTRootFolderController::dockListView() const { return rootFolderView()->dockListView(); }

void HTRootFolderController::setDockOffscreenFraction(double fraction) { rootFolderView()->setDockOffscreenFraction(fraction); }

void HTRootFolderController::setDockVerticalStretch(double stretch) { rootFolderView()->setDockVerticalStretch(stretch); }

FNEdgeInsets HTRootFolderController::statusBarInsetsForOrientation(long orientation) const
{
    return rootFolderView()->statusBarInsetsForDockEdge(_dockEdgeForInterfaceOrientation(orientation));
}

FNRect HTRootFolderController::_autoscrollExclusionRegion() const
{
    auto view = rootFolderView();
    const auto& dock = view->dockView();
    FNRect region = dock->frame();
    // On the right edge the region is narrowed by 8 points from its right side: a 96-wide dock
    // gives 88, with the origin unchanged.
    if (view->dockEdge() == 8)
        region.size.width -= 8;
    // The frame is in the coordinates of the dock's superview, which need not be the root view, so
    // it is converted. A dock without a superview gives its frame as it stands.
    auto superview = dock->superview();
    return superview ? superview->convertRectToView(region, view.get()) : region;
}

bool HTRootFolderController::pushFolderAnimatedCompletion(const std::shared_ptr<HTFolder>& folder, bool animated,
                                                          Completion completion)
{
    const bool pushed = HTFolderController::pushFolderAnimatedCompletion(folder, animated, std::move(completion));
    // Done after the base call because the insets may come from the inner folder, which a push
    // changes. An animated push leaves them to addAdditionalInnerFolderAnimations.
    if (!animated)
        _configureAppStatusBarInsets();
    return pushed;
}

bool HTRootFolderController::popFolderAnimatedCompletion(bool animated, Completion completion)
{
    const bool popped = HTFolderController::popFolderAnimatedCompletion(animated, std::move(completion));
    if (!animated)
        _configureAppStatusBarInsets();
    return popped;
}

void HTRootFolderController::prepareToTearDown()
{
    HTFolderController::prepareToTearDown();
    auto view = rootFolderView();
    const std::shared_ptr<HTDockIconListView> dock = view ? view->dockListView() : nullptr;
    if (!dock)
        return;
    // Recycles just the icon views still sitting in the dock. One that has moved to another
    // superview is in use there and stays with its new holder.
    for (const auto& icon : dock->icons())
        if (auto iconView = dock->viewMap()->mappedIconViewForIcon(icon); iconView && iconView->superview() == dock)
            dock->viewMap()->recycleViewForIcon(icon);
    dock->setPurged(true);
}

void HTRootFolderController::addAdditionalInnerFolderAnimations()
{
    HTFolderController::addAdditionalInnerFolderAnimations();
    _configureAppStatusBarInsets();
}

void HTRootFolderController::prepareToOpen()
{
    HTFolderController::prepareToOpen();
    // While this flag is set the insets follow the dock's edge. Once prepareToClose clears it they
    // come from the inner folder if there is one.
    if (rotationStyle() == 2)
        managesStatusBarWidth_ = true;
}

void HTRootFolderController::prepareToClose()
{
    HTFolderController::prepareToClose();
    managesStatusBarWidth_ = false;
}

bool HTRootFolderController::rootFolderShouldAllowBadgingForIcon(const std::shared_ptr<HTRootFolder>&,
                                                                 const std::shared_ptr<HTIcon>& icon)
{
    auto icons = HTIconController::sharedInstance();
    // Without an icon controller no badge is allowed.
    return icons && icons->iconAllowsBadging(icon);
}

// Status-bar insets for applications.

void HTRootFolderController::_configureAppStatusBarInsetsForOrientation(long orientation)
{
    // With neither the flag nor an inner folder, default insets are published, which replaces
    // whatever was set for the home-screen layer before.
    FNEdgeInsets insets;
    if (managesStatusBarWidth_)
        insets = statusBarInsetsForOrientation(orientation);
    else if (auto inner = innerFolderController())
        insets = inner->statusBarInsetsForOrientation(orientation);
    HTAppStatusBarManager::sharedInstance()->setStatusBarEdgeInsetsForLayoutLayer(insets, HTAppStatusBarLayoutLayerHomeScreen);
}

void HTRootFolderController::_configureAppStatusBarInsetsAnimated(bool animated)
{
    if (!animated) {
        _configureAppStatusBarInsets();
        return;
    }
    // Held weakly so that a pending animation doesn't keep the controller alive.
    std::weak_ptr<HTFolderController> weak = self();
    PWView::animateWithDurationAnimations(kAppStatusBarInsetsDuration, [weak] {
        if (auto me = std::static_pointer_cast<HTRootFolderController>(weak.lock()))
            me->_configureAppStatusBarInsets();
    });
}

// Placement per orientation.

void HTRootFolderController::_configureViewForOrientationWithoutAnimation(long orientation)
{
    // The edge is set before the dock is configured, because the layout forced there has to see
    // the new edge.
    setDockEdge(_dockEdgeForInterfaceOrientation(orientation));
    _configureDockViewForOrientationWithoutAnimation(orientation);
    _configureAppStatusBarInsetsForOrientation(orientation);
}

void HTRootFolderController::_configureDockViewForOrientationWithoutAnimation(long orientation)
{
    auto view = rootFolderView();
    if (auto dock = view->dockListView())
        dock->setLayoutReversed(_dockLayoutReversedForInterfaceOrientation(orientation));
    view->setNeedsLayout();
    // Forces the layout now instead of waiting for the next pass, so the new placement is complete
    // when the method returns.
    view->layoutIfNeeded();
}

// Ends the dock's stay in its window: transforms are cleared, the order is set for the new
// orientation, the view goes back to the root view and the window is hidden. The window itself is
// kept until didRotateFromInterfaceOrientation releases it.
void HTRootFolderController::_configureDockViewForOrientationDuringAnimation(long orientation)
{
    auto view = rootFolderView();
    // Clears what the rotation left behind, including the icon turns from
    // _turnDockIconsForRotation. Otherwise the icons would stay turned after the layout for the
    // new orientation.
    view->dockView()->setTransform(FNAffineTransform::identity());
    if (auto dock = view->dockListView()) {
        for (const auto& icon : dock->icons())
            if (auto iconView = dock->viewForIcon(icon))
                iconView->setTransform(FNAffineTransform::identity());
        dock->setLayoutReversed(_dockLayoutReversedForInterfaceOrientation(orientation));
    }
    view->returnDockView();
    if (dockAnimationWindow_)
        dockAnimationWindow_->setHidden(true);
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

// Rotation with the dock window.

void HTRootFolderController::willRotateToInterfaceOrientationDuration(long orientation, double duration)
{
    HTFolderController::willRotateToInterfaceOrientationDuration(orientation, duration);
    // Cleared for each rotation, so that didRotateFromInterfaceOrientation doesn't act on the
    // previous one.
    dockSlid_ = false;
    if (!_shouldUseDockAnimationWindowForRotationToInterfaceOrientationDuration(orientation, duration))
        return;
    auto view = rootFolderView();
    const long oldOrientation = this->orientation();
    // Must be read before setDockEdge overwrites it: the window covers the strip where the dock
    // stood, not where it is going.
    const std::uint32_t oldEdge = view->dockEdge();
    auto dockView = view->borrowDockView();
    setDockEdge(_dockEdgeForInterfaceOrientation(orientation));

    const FNRect screen = PWScreen::mainScreen()->bounds();
    const double thickness = rootDockThickness();
    // Starts as the whole screen and is cut down to a strip along the old edge. On a 320 by 568
    // screen with a thickness of 96, edge 4 gives y = 472 and a height of 96, at full width.
    FNRect frame = screen;
    switch (oldEdge) {
    case 1:
        frame.size.height = thickness;
        break;
    case 2:
        frame.size.width = thickness;
        break;
    case 4:
        frame.origin.y = screen.origin.y + screen.size.height - thickness;
        frame.size.height = thickness;
        break;
    default:
        frame.origin.x = screen.origin.x + screen.size.width - thickness;
        frame.size.width = thickness;
        break;
    }
    auto window = std::make_shared<PWWindow>(PWScreen::mainScreen());
    window->setFrame(frame);
    // The holder gets the old orientation, the one in which the dock was laid out.
    auto holder = std::make_shared<HTRootFolderDockAnimationViewController>(std::int32_t(oldOrientation));
    window->setRootViewController(holder);
    FNRect dockFrame = dockView->frame();
    // The window already sits where the dock was, so the dock moves to its corner; keeping the old
    // origin would offset it twice.
    dockFrame.origin = FNPoint{};
    dockView->setFrame(dockFrame);
    holder->view()->addSubview(dockView);
    dockAnimationWindow_ = window;
    PWWindow::_synchronizeDrawing();
}

void HTRootFolderController::willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration)
{
    // Read before the base call, so that it is still the orientation the rotation starts from.
    const long oldOrientation = this->orientation();
    HTFolderController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // No window means the dock wasn't borrowed. Style 2 then places everything for the new
    // orientation here, and other styles need no change of edge.
    if (!dockAnimationWindow_) {
        if (rotationStyle() == 2)
            _configureViewForOrientationWithoutAnimation(orientation);
        return;
    }
    // Keeps the window's appearance out of a surrounding animation, so it replaces the borrowed
    // dock at once.
    PWView::performWithoutAnimation([this] { dockAnimationWindow_->setHidden(false); });
    std::weak_ptr<HTFolderController> weak = self();
    PWView::animateWithDurationAnimations(duration, [weak, orientation] {
        if (auto me = std::static_pointer_cast<HTRootFolderController>(weak.lock()))
            me->_configureAppStatusBarInsetsForOrientation(orientation);
    });
    if (_shouldSlideDockOutDuringRotationFromOrientationToOrientation(oldOrientation, orientation))
        _slideDockForRotation(oldOrientation, orientation, duration);
    else
        _turnDockIconsForRotation(oldOrientation, orientation, duration);
}

// Moves the dock in two halves: the window carries it off at the old edge, then the root view
// brings it in at the new one. A duration of 0.4 gives 0.2 to each.
void HTRootFolderController::_slideDockForRotation(long fromOrientation, long toOrientation, double duration)
{
    dockSlid_ = true;
    const double height = rootDockThickness();
    const bool sameEdge = _dockEdgeForInterfaceOrientation(fromOrientation) == _dockEdgeForInterfaceOrientation(toOrientation);
    // The dock leaves sideways by its thickness, except when the edge changes and the new
    // orientation is switched while the old is not; then it leaves downwards. With a thickness of
    // 96 that is {96, 0} or {0, 96}.
    const FNPoint translation = sameEdge || _isDockSwitchedForOrientation(fromOrientation) || !_isDockSwitchedForOrientation(toOrientation)
                                    ? FNPoint{height, 0}
                                    : FNPoint{0, height};
    auto controller = std::static_pointer_cast<HTRootFolderController>(self());
    std::weak_ptr<HTRootFolderController> weak = controller;
    // Queued, so it runs after the current call has returned. By then the controller may be gone
    // or the rotation finished, which is why both are tested first.
    FNQueue::main()->async([weak, translation, toOrientation, duration] {
        auto me = weak.lock();
        if (!me || !me->dockAnimationWindow_)
            return;
        std::weak_ptr<PWWindow> window = me->dockAnimationWindow_;
        PWView::animateWithDurationAnimationsCompletion(
            duration / 2,
            [weak, window, translation] {
                if (auto self = weak.lock())
                    self->rootFolderView()->setPageControlHidden(true);
                if (auto held = window.lock())
                    held->setTransform(FNAffineTransform::translation(translation.x, translation.y));
            },
            [weak, toOrientation, duration](bool) {
                auto self = weak.lock();
                if (!self)
                    return;
                // The dock must be back in the root view before its offscreen fraction has any
                // use. It is then put fully outside without animation, and the second half brings
                // it in from there.
                self->_configureDockViewForOrientationDuringAnimation(toOrientation);
                self->setDockOffscreenFraction(1);
                PWView::animateWithDurationAnimations(duration / 2, [weak] {
                    if (auto again = weak.lock())
                        again->setDockOffscreenFraction(0);
                });
            });
    });
}

void HTRootFolderController::_turnDockIconsForRotation(long fromOrientation, long toOrientation, double duration)
{
    auto dock = dockListView();
    // The icons turn by the difference between the two orientations' angles, while the dock itself
    // stays where it is in its window.
    const double angle = HTFOrientationAngle(toOrientation) - HTFOrientationAngle(fromOrientation);
    if (dock) {
        const auto icons = dock->icons();
        // Spreads the starts over the first delay. With four icons the step is 0.018125 and they
        // start after 0.0725, 0.054375, 0.03625 and 0.018125, so the first icon moves last. An
        // empty dock would divide by zero.
        const double step = icons.empty() ? 0 : kDockIconTurnFirstDelay / double(icons.size());
        double delay = kDockIconTurnFirstDelay;
        for (const auto& icon : icons) {
            if (auto iconView = dock->viewForIcon(icon)) {
                std::weak_ptr<HTIconView> weakView = iconView;
                PWView::animateWithDurationDelayOptionsAnimationsCompletion(
                    duration, delay, 0,
                    [weakView, angle] {
                        if (auto view = weakView.lock())
                            view->setTransform(FNAffineTransform::rotation(angle));
                    },
                    nullptr);
            }
            // Also lowered for an icon without a view, so the others keep the start times of their
            // positions.
            delay -= step;
        }
    }
    std::weak_ptr<HTRootFolderController> weak = std::static_pointer_cast<HTRootFolderController>(self());
    // The page control fades in an animation of its own, begun after the current call returns, and
    // didRotateFromInterfaceOrientation brings it back.
    FNQueue::main()->async([weak] {
        PWView::animateWithDurationAnimations(kDockPageControlFadeOut, [weak] {
            if (auto me = weak.lock())
                me->rootFolderView()->setPageControlHidden(true);
        });
    });
}

void HTRootFolderController::didRotateFromInterfaceOrientation(long fromOrientation)
{
    HTFolderController::didRotateFromInterfaceOrientation(fromOrientation);
    if (!dockAnimationWindow_) {
        // Without a window the placement is repeated for the orientation the rotation ended in.
        if (rotationStyle() == 2)
            _configureViewForOrientationWithoutAnimation(orientation());
        return;
    }
    // A slid dock was given back half-way; one whose slide has not reached that point yet is now.
    if (!dockSlid_ || rootFolderView()->isDockViewBorrowed())
        _configureDockViewForOrientationDuringAnimation(orientation());
    std::weak_ptr<HTRootFolderController> weak = std::static_pointer_cast<HTRootFolderController>(self());
    // Undoes the hiding done by both the slide and the turn.
    PWView::animateWithDurationAnimations(kDockPageControlFadeIn, [weak] {
        if (auto me = weak.lock())
            me->rootFolderView()->setPageControlHidden(false);
    });
    dockAnimationWindow_->setHidden(true);
    // Releasing the window also stops a slide block that is still queued, because it returns when
    // the pointer is null. The next rotation then starts without a window.
    dockAnimationWindow_.reset();
    dockSlid_ = false;
}
