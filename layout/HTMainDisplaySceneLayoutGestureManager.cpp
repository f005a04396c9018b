/*
 * Decides when the layout gestures of the main display may run and turns them into side app, side
 * switcher and divider changes. The factory wires two edge tongues, a divider recogniser and a
 * press recogniser to one shared manager, which then acts as their delegate. Touches and pulls
 * first pass a common gate and a look at the current layout state; accepted pulls go on to the
 * reveal methods, while an accepted divider drag asks the workspace for a resize transaction that
 * then receives the recogniser's later updates. Geometry answers are computed from the owner's
 * current layout when asked. The factory must run before accessories are installed, and
 * invalidation clears the owner, which the callbacks test before using it.
 */
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTUIController.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNAssert.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "layout/HTAppContainerViewController.h"
#include "gestures/HTSystemGestureManager.h"
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTPIPController.h"
#include "layout/HTSideAppState.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSnakebiteGestureSettings.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTSideAppSlideGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include <algorithm>
#include <cmath>

namespace {

// These numbers serve both to register a gesture with the system gesture manager and to ask later
// whether that gesture is allowed, so the two uses must keep the same value.
constexpr unsigned kSceneResizeType = 7;
constexpr unsigned kSideAppRevealType = 8;
constexpr unsigned kSideSwitcherRevealType = 11;
constexpr unsigned kSideSwitcherGrabberPressType = 12;

// Fetched anew on each call rather than cached, so a caller works with whatever settings object
// the prototype controller holds at that moment.
std::shared_ptr<HTMosaicSettings> mosaicSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings();
}

// Gives null both for a null state and for a state of another type, so callers need a single null
// test before reading side app properties.
std::shared_ptr<HTMainDisplayLayoutState> mainState(const std::shared_ptr<HTLayoutState>& state)
{
    return std::dynamic_pointer_cast<HTMainDisplayLayoutState>(state);
}

// An empty result covers three cases alike: no scene manager, no side app state, or a state
// without an identifier. The side edge pull treats them as a request for the side switcher.
std::optional<std::string> rememberedSideAppIdentifier()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto state = manager ? manager->sideAppState() : nullptr;
    return state ? state->sideAppIdentifier() : std::nullopt;
}

// Until the side switcher's element controller exists, nothing may bring it in.
bool sideSwitcherAvailable()
{
    // The lookup goes by name, so this string has to match the one the controller class is
    // registered under.
    return HTLayoutElementViewController::isViewControllerClassRegistered("HTSideSwitcherViewController");
}

} // namespace

HTMainDisplaySceneLayoutGestureManager::HTMainDisplaySceneLayoutGestureManager(HTMainDisplaySceneLayoutViewController* owner)
    : owner_(owner)
{
}

std::shared_ptr<HTMainDisplaySceneLayoutGestureManager>
HTMainDisplaySceneLayoutGestureManager::withSceneLayoutViewController(HTMainDisplaySceneLayoutViewController* owner)
{
    FN_ASSERT(owner != nullptr, "use initWithSceneLayoutViewController:");
    auto manager = std::shared_ptr<HTMainDisplaySceneLayoutGestureManager>(new HTMainDisplaySceneLayoutGestureManager(owner));
    // Setup is kept out of the constructor because it calls shared_from_this, which works only
    // once a shared_ptr owns the object.
    manager->setUp();
    return manager;
}

std::shared_ptr<HTMainDisplaySceneLayoutGestureManager> HTMainDisplaySceneLayoutGestureManager::self()
{
    return std::static_pointer_cast<HTMainDisplaySceneLayoutGestureManager>(shared_from_this());
}

// Must run on an object already held by a shared_ptr and with a non-null owner. The callbacks
// capture the manager weakly, so they add no owning reference back to it and do nothing once it is
// gone.
void HTMainDisplaySceneLayoutGestureManager::setUp()
{
    auto gestures = HTSystemGestureManager::mainDisplayManager();
    auto me = self();
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = me;
    // The edge is chosen once, here: anchor edge 0 puts the side app tongue on the left, and any
    // other value, such as 2, puts it on the right. A later change of anchor edge does not move
    // the tongue.
    const unsigned sideEdge = owner_->anchorEdgeForSideLayoutRole() == 0 ? PWRectEdgeLeft : PWRectEdgeRight;
    sideAppGrabberTongue_ = HTGrabberTongue::withDelegateEdgeType(me, sideEdge, kSideAppRevealType);
    sideSwitcherGrabberTongue_ = HTGrabberTongue::withDelegateEdgeType(me, PWRectEdgeTop, kSideSwitcherRevealType);

    resizeGestureRecognizer_ = std::make_shared<HTSceneResizeSnakebiteGestureRecognizer>();
    resizeGestureRecognizer_->addTargetAction(me, [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto manager = weak.lock())
            manager->_resizeGestureDidUpdate(recognizer);
    });
    resizeGestureRecognizer_->setDelegate(me);
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*resizeGestureRecognizer_, false);
    gestures->addGestureRecognizerWithType(resizeGestureRecognizer_, kSceneResizeType);

    sideSwitcherPressGestureRecognizer_ = std::make_shared<PWLongPressGestureRecognizer>();
    sideSwitcherPressGestureRecognizer_->addTargetAction(me, [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto manager = weak.lock())
            manager->_sideSwitcherLongPress(recognizer);
    });
    // A tenth of a second is enough to count as a press, so the grabber can show its pressed look
    // early in a touch.
    sideSwitcherPressGestureRecognizer_->setMinimumPressDuration(0.1);
    sideSwitcherPressGestureRecognizer_->setDelegate(me);
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*sideSwitcherPressGestureRecognizer_, false);
    gestures->addGestureRecognizerWithType(sideSwitcherPressGestureRecognizer_, kSideSwitcherGrabberPressType);

    keyboardObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWKeyboardPrivateDidChangeFrameNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
            if (auto manager = weak.lock())
                manager->_keyboardFrameDidChange(*notification);
        });
}

HTMainDisplaySceneLayoutGestureManager::~HTMainDisplaySceneLayoutGestureManager()
{
    invalidate();
}

// Also runs from the destructor, where shared_from_this no longer works, so nothing added here may
// call self(). Tongues and recognisers are checked for null because setup may not have created
// them.
void HTMainDisplaySceneLayoutGestureManager::invalidate()
{
    keyboardObservation_ = nullptr;
    if (sideAppAnimation_)
        sideAppAnimation_->stop();
    if (sideSwitcherAnimation_)
        sideSwitcherAnimation_->stop();
    for (const auto& tongue : {sideAppGrabberTongue_, sideSwitcherGrabberTongue_})
        if (tongue)
            tongue->invalidate();
    if (resizeGestureRecognizer_)
        resizeGestureRecognizer_->setDelegate(nullptr);
    if (sideSwitcherPressGestureRecognizer_)
        sideSwitcherPressGestureRecognizer_->setDelegate(nullptr);
    // Clearing the owner turns later questions into their neutral answers, for instance a divider
    // location of 0, and makes a pending resize request fail its validator.
    owner_ = nullptr;
}

// The view is kept as well as passed on, because its height later supplies the centre and active
// length of the side app tongue.
void HTMainDisplaySceneLayoutGestureManager::installAccessoriesInView(const std::shared_ptr<PWView>& view)
{
    adornmentView_ = view;
    sideAppGrabberTongue_->installInViewWithColorStyle(view, 0);
    sideSwitcherGrabberTongue_->installInViewWithColorStyle(view, 1);
    // The divider drag waits until a pull from the side edge has failed.
    if (const auto& edgePull = sideAppGrabberTongue_->edgePullGestureRecognizer())
        resizeGestureRecognizer_->requireGestureRecognizerToFail(edgePull);
}

bool HTMainDisplaySceneLayoutGestureManager::dismissGrabbersWithStyleAnimated(int style, bool animated)
{
    // Both dismissals are evaluated into locals before being combined. Calling them inside the ||
    // would skip the side switcher tongue whenever the side app tongue had been dismissed.
    const bool sideApp = sideAppGrabberTongue_ && sideAppGrabberTongue_->dismissWithStyleAnimated(style, animated);
    const bool sideSwitcher = sideSwitcherGrabberTongue_ && sideSwitcherGrabberTongue_->dismissWithStyleAnimated(style, animated);
    return sideApp || sideSwitcher;
}

std::shared_ptr<PWGestureRecognizer> HTMainDisplaySceneLayoutGestureManager::sideSwitcherRevealGesture() const
{
    return sideSwitcherGrabberTongue_ ? sideSwitcherGrabberTongue_->edgePullGestureRecognizer() : nullptr;
}

bool HTMainDisplaySceneLayoutGestureManager::anyLayoutGestureActive() const
{
    return sideAppRevealGestureIsActive_ || sideSwitcherRevealGestureIsActive_ || sideSwitcherRevealGestureAsOverlayIsActive_;
}

// Looks at the two reveal transactions; a divider resize in progress does not count here.
bool HTMainDisplaySceneLayoutGestureManager::anyLayoutGestureWaitingToComplete() const
{
    return (currentSideAppRevealWorkspaceTransaction_ && currentSideAppRevealWorkspaceTransaction_->waitingForGestureToComplete()) ||
           (currentSideSwitcherRevealWorkspaceTransaction_ &&
            currentSideSwitcherRevealWorkspaceTransaction_->waitingForGestureToComplete());
}

// One reason is enough to refuse, and the checks stop at the first that holds. Controllers fetched
// with the IfExists calls may be null, which counts as not showing.
bool HTMainDisplaySceneLayoutGestureManager::_disableGestureWithTypeForCommonReasons(unsigned type) const
{
    auto gestures = HTSystemGestureManager::mainDisplayManager();
    if (gestures && !gestures->isGestureWithTypeAllowed(type))
        return true;
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
        return true;
    if (auto control = HTControlCenterController::sharedInstanceIfExists(); control && control->isVisible())
        return true;
    if (HTWorkspaceActiveAlert())
        return true;
    if (auto items = HTAlertItemsController::sharedInstanceIfExists(); items && items->hasVisibleAlert())
        return true;
    if (auto ui = HTUIController::sharedInstanceIfExists(); ui && ui->isAppSwitcherShowing())
        return true;
    if (HTLockStateAggregator::sharedInstance()->hasAnyLockState())
        return true;
    // Reached when nothing on screen stands in the way; the side app setting then has the last
    // word for the divider and the press as well as for the tongues.
    return !mosaicSettings()->enableSideApps();
}

// Null means there is no owner or no element controller for that role, so callers must test the
// result before reading a frame or an adornment view.
std::shared_ptr<HTLayoutElementContainerView> HTMainDisplaySceneLayoutGestureManager::containerForRole(int role) const
{
    auto controller = owner_ ? owner_->_layoutElementControllerForLayoutRole(static_cast<HTLayoutRole>(role)) : nullptr;
    return controller ? controller->containerView() : nullptr;
}

// Looks at the element now in the side role, not at the remembered side app. A missing owner or
// state gives false.
bool HTMainDisplaySceneLayoutGestureManager::sideElementIsSideSwitcher() const
{
    auto state = owner_ ? owner_->layoutState() : nullptr;
    return state && HTMainDisplaySceneLayoutViewController::elementIsSideSwitcher(state->elementWithRole(HTLayoutRoleSide));
}

// Touch gating.

std::shared_ptr<PWView> HTMainDisplaySceneLayoutGestureManager::viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&)
{
    return nullptr;
}

// The keyboard frame is the one stored by the last frame notification. Picture in picture is
// consulted only if supported and if its window exists, and the point is converted into that
// window's coordinates before the hit test.
bool HTMainDisplaySceneLayoutGestureManager::_touchIsInKeyboardOrPictureInPicture(FNPoint location) const
{
    if (effectiveKeyboardFrame_.containsPoint(location))
        return true;
    if (!HTPIPController::isPictureInPictureSupported())
        return false;
    auto pip = HTPIPController::sharedInstanceIfExists();
    const auto& window = pip ? pip->_pipWindow() : nullptr;
    return window && pip->_pointInside(window->convertPointFromView(location, nullptr));
}

bool HTMainDisplaySceneLayoutGestureManager::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                                 const std::shared_ptr<PWTouch>& touch)
{
    const bool divider = recognizer == resizeGestureRecognizer_;
    const bool press = recognizer == sideSwitcherPressGestureRecognizer_;
    // Recognisers other than the divider and press ones are let through here; the tongues do their
    // own gating through the enabled question.
    if ((!divider && !press) || !owner_)
        return true;
    const bool disabled = _disableGestureWithTypeForCommonReasons(divider ? kSceneResizeType : kSideSwitcherGrabberPressType);
    // Keyboard and picture-in-picture frames are in the screen's space.
    const FNPoint location = touch->locationInSceneReferenceSpace();
    const bool refused = disabled || _touchIsInKeyboardOrPictureInPicture(location);
    auto state = mainState(owner_->layoutState());
    if (divider) {
        // A divider needs an element on both sides, so a layout with just a primary element
        // refuses the touch.
        bool receives = !refused && state && state->elementWithRole(HTLayoutRolePrimary) && state->elementWithRole(HTLayoutRoleSide);
        // A pinned side switcher offers no divider drag, whereas the same switcher in another
        // presentation style still does.
        if (receives && state->sideAppPresentationStyle() == HTSideAppPresentationStylePinned && sideElementIsSideSwitcher())
            receives = false;
        // Placed before the return so that the regions are drawn for refused touches too.
        if (HTPrototypeController::sharedInstance()->rootSettings()->snakebiteGestureSettings()->showDebugRegions())
            resizeGestureRecognizer_->_drawDebugRegions();
        return receives;
    }
    if (refused)
        return false;
    auto side = containerForRole(HTLayoutRoleSide);
    if (!side || side->sideSwitcherGrabberStyle() == 2)
        return false;
    // The side frame is expressed in its superview's coordinates, so it is converted before being
    // compared with the touch location. Without a superview it is taken as it stands.
    const FNRect frame = side->superview() ? side->superview()->convertRectToView(side->frame(), nullptr) : side->frame();
    // The strip is as thick as the status bar for orientation 1, whatever the current orientation
    // is.
    const double strip = PWStatusBar::heightForStyleOrientation(0, 1);
    FNRect top = frame;
    switch (owner_->layoutOrientation()) {
    case 3:
        // In orientation 3 the strip lies along the right of the frame: x from 0 to 768 with a
        // thickness of 20 gives x from 748 to 768, over the full height.
        top = FNRect::make(frame.maxX() - strip, frame.origin.y, strip, frame.size.height);
        break;
    case 4:
        top = FNRect::make(frame.minX(), frame.origin.y, strip, frame.size.height);
        break;
    case 2:
        top = FNRect::make(frame.maxX() - strip, frame.origin.y, strip, frame.size.height);
        break;
    default:
        // A frame at x 704, y 0, 320 wide, with a strip of 20 accepts touches with x from 704 to
        // 1024 and y from 0 to 20. A touch at y 300 belongs to the app below.
        top = FNRect::make(frame.origin.x, frame.minY(), frame.size.width, strip);
        break;
    }
    return top.containsPoint(location);
}

// Divider answers.

float HTMainDisplaySceneLayoutGestureManager::locationOfDividerForSceneResizeGestureRecognizer(const Recognizer&)
{
    if (!owner_)
        return 0;
    const double side = owner_->_layoutWidthForLayoutRoleInLayoutState(HTLayoutRoleSide, owner_->layoutState());
    const FNRect bounds = owner_->coordinateSpace()->bounds();
    double location = 0;
    switch (owner_->anchorEdgeForSideLayoutRole()) {
    case 0:
        location = side / bounds.size.width;
        break;
    case 1:
        location = side / bounds.size.height;
        break;
    case 2:
        location = 1 - side / bounds.size.width;
        break;
    case 3:
        location = 1 - side / bounds.size.height;
        break;
    default:
        break;
    }
    // Mirroring comes after the edge has been applied, so 0.6875 becomes 0.3125 in a reversed
    // layout.
    if (owner_->shouldReverseLayoutDirection())
        location = 1 - location;
    return static_cast<float>(location);
}

// The inverse of the next method, so a change to one has to be matched in the other. Offset 768 in
// a width of 1024 gives 0.75, or 0.25 when reversed, and 0.25 reversed maps back to 768.
float HTMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerLocationForViewOffset(const Recognizer&, float offset)
{
    if (!owner_)
        return 0;
    const double width = owner_->coordinateSpace()->bounds().size.width;
    // A zero width would make the division meaningless, so the fraction falls back to 0, which a
    // reversed layout then turns into 1.
    const double location = width > 0 ? offset / width : 0;
    return static_cast<float>(owner_->shouldReverseLayoutDirection() ? 1 - location : location);
}

float HTMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerViewOffsetForLocation(const Recognizer&, float location)
{
    if (!owner_)
        return 0;
    const double width = owner_->coordinateSpace()->bounds().size.width;
    return static_cast<float>((owner_->shouldReverseLayoutDirection() ? 1 - location : location) * width);
}

// An overlaid side app takes single touches along the full screen height. In other styles, or
// without a state, the area is limited to 72 points.
float HTMainDisplaySceneLayoutGestureManager::heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&)
{
    auto state = owner_ ? mainState(owner_->layoutState()) : nullptr;
    if (state && state->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay)
        return static_cast<float>(PWScreen::mainScreen()->bounds().size.height);
    return 72;
}

long HTMainDisplaySceneLayoutGestureManager::interfaceOrientationForSceneResizeGestureRecognizer(const Recognizer&)
{
    auto state = owner_ ? owner_->layoutState() : nullptr;
    return state ? state->interfaceOrientation() : 1;
}

// A pinned side app asks for a quarter of a second of holding before one finger counts; in other
// styles the touch counts at once.
double HTMainDisplaySceneLayoutGestureManager::minimumDurationForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&)
{
    auto state = owner_ ? mainState(owner_->layoutState()) : nullptr;
    return state && state->sideAppPresentationStyle() == HTSideAppPresentationStylePinned ? 0.25 : 0;
}

// Centres the single touch region on the visible resize grabber, or on the middle of the screen
// when there is none: a screen 1024 high starting at 0 gives 512.
float HTMainDisplaySceneLayoutGestureManager::verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(const Recognizer&)
{
    const FNRect screen = PWScreen::mainScreen()->bounds();
    auto side = containerForRole(HTLayoutRoleSide);
    const FNRect grabber = side ? side->adornmentView()->pinResizeGrabberFrame() : FNRect{};
    // A missing side container yields an empty rectangle and leaves here too, which is why the
    // code below can use the container without another null test.
    if (grabber.size.width == 0 || grabber.size.height == 0)
        return static_cast<float>(screen.origin.y + screen.size.height / 2);
    const FNRect inWindow = side->adornmentView()->convertRectToView(grabber, nullptr);
    const int orientation = static_cast<int>(interfaceOrientationForSceneResizeGestureRecognizer(resizeGestureRecognizer_));
    // The recogniser's answer is a vertical position in the current interface orientation, so the
    // window rectangle is turned from orientation 1 before its y centre is taken.
    const FNRect oriented = PWWindowConvertRectFromOrientationToOrientation(inWindow, 1, orientation, screen.size);
    return static_cast<float>(oriented.origin.y + oriented.size.height / 2);
}

// Applies to overlays alone. The sign that counts depends on the anchor edge: a distance of -12
// waits with edge 2 but not with edge 0, and a distance of 0 does not wait with either.
bool HTMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
    const Recognizer&, float distance)
{
    auto state = owner_ ? mainState(owner_->layoutState()) : nullptr;
    if (!state || state->sideAppPresentationStyle() != HTSideAppPresentationStyleOverlay)
        return false;
    switch (owner_->anchorEdgeForSideLayoutRole()) {
    case 0:
    case 1:
        return distance > 0;
    case 2:
    case 3:
        return distance < 0;
    default:
        return false;
    }
}

// Returning true rules out the other ways of starting a resize. That is the answer without a
// state, with the side switcher as side app, with a primary element that cannot resize
// dynamically, or with pinning turned off.
bool HTMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(const Recognizer&)
{
    auto state = owner_ ? mainState(owner_->layoutState()) : nullptr;
    if (!state)
        return true;
    if (state->sideAppState()->sideAppIdentifier() == std::optional<std::string>(HTSideSwitcherLayoutIdentifier))
        return true;
    auto primary = state->elementWithRole(HTLayoutRolePrimary);
    const bool dynamic = primary && primary->hasLayoutAttributes(HTLayoutElementAttributeDynamicResizing);
    return !(dynamic && mosaicSettings()->enablePinningSideApps());
}

// Divider drag.

void HTMainDisplaySceneLayoutGestureManager::_resizeGestureDidUpdate(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (resizeGestureTransaction_) {
        resizeGestureTransaction_->systemGestureStateChanged(recognizer);
    } else if (recognizer->state() == PWGestureRecognizerState::Began) {
        _resizeGestureBegan();
    } else if (recognizer->state() != PWGestureRecognizerState::Cancelled) {
        // A drag without a transaction does not linger.
        recognizer->setEnabled(false);
        recognizer->setEnabled(true);
    }
}

void HTMainDisplaySceneLayoutGestureManager::_resizeGestureBegan()
{
    _startResizeTransactionWithLabelCheckGestureStatus("HTResizeAppGesture", true);
}

// Grabbers are dismissed before the early return, so they go away even if a resize is already
// running. The request may be granted later than it is made, hence the weak captures and repeated
// owner checks.
void HTMainDisplaySceneLayoutGestureManager::_startResizeTransactionWithLabelCheckGestureStatus(const std::string& label,
                                                                                               bool checkGestureStatus)
{
    dismissGrabbersWithStyleAnimated(0, true);
    if (resizeGestureTransaction_ || !owner_)
        return;
    std::weak_ptr<HTMainDisplaySceneLayoutGestureManager> weak = self();
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [label](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setSource(HTMainWorkspaceTransitionSourceSystemGesture);
            request->setEventLabel(label);
        },
        [weak, checkGestureStatus](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto manager = weak.lock();
            if (!manager || !manager->owner_)
                return false;
            // The finger may have lifted by the time the validator runs; starting then would
            // create a transaction for a drag that is already over.
            if (checkGestureStatus && !HTLayoutGestureIsTracking(manager->resizeGestureRecognizer_))
                return false;
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            // The provider is a further callback, so it looks up the manager and owner again
            // instead of relying on the validator's check. A null result means that no resize
            // transaction is supplied.
            request->setTransactionProvider([weak](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
                                                -> std::shared_ptr<HTWorkspaceTransaction> {
                auto manager = weak.lock();
                if (!manager || !manager->owner_)
                    return nullptr;
                // The transaction receives a shared reference to the layout controller rather than
                // the manager's plain owner pointer.
                auto owner = std::static_pointer_cast<HTMainDisplaySceneLayoutViewController>(manager->owner_->shared_from_this());
                auto transaction = std::make_shared<HTAppResizeGestureWorkspaceTransaction>(request, owner);
                transaction->addObserver(manager);
                transaction->setGestureRecognizer(manager->resizeGestureRecognizer_);
                // Storing the transaction is what makes later recogniser updates go to it and
                // blocks a second resize request from starting.
                manager->resizeGestureTransaction_ = transaction;
                return transaction;
            });
            return true;
        });
}

// Keeps the end frame of the keyboard for the touch test above. With an owner the rectangle is
// converted out of the layout's coordinate space; without one it is stored as delivered.
void HTMainDisplaySceneLayoutGestureManager::_keyboardFrameDidChange(const FNNotification& notification)
{
    const FNRect end = PWRectFromValue(notification.userInfo()[PWKeyboardFrameEndUserInfoKey]);
    effectiveKeyboardFrame_ = owner_ ? owner_->coordinateSpace()->convertRectToCoordinateSpace(end, nullptr) : end;
}

// Tongue answers.

bool HTMainDisplaySceneLayoutGestureManager::grabberTongueOrPullEnabled(const std::shared_ptr<HTGrabberTongue>& tongue)
{
    const bool sideApp = tongue == sideAppGrabberTongue_;
    const bool sideSwitcher = tongue == sideSwitcherGrabberTongue_;
    const unsigned type = sideApp ? kSideAppRevealType : kSideSwitcherRevealType;
    const bool allowed = !_disableGestureWithTypeForCommonReasons(type) && mosaicSettings()->enableSideApps();
    auto state = owner_ ? owner_->layoutState() : nullptr;
    if (sideApp)
        return allowed && state && state->elementWithRole(HTLayoutRolePrimary) && !state->elementWithRole(HTLayoutRoleSide);
    if (sideSwitcher)
        return allowed && sideSwitcherAvailable() && state && state->elementWithRole(HTLayoutRoleSide) && !sideElementIsSideSwitcher();
    return allowed;
}

// The app next to the tongue decides: the primary app for the side edge, the side app for the top
// edge. An element that is not an app container fails the cast and gives false.
bool HTMainDisplaySceneLayoutGestureManager::grabberTongueRequiredForWholeEdge(const std::shared_ptr<HTGrabberTongue>& tongue)
{
    if (!owner_ || (tongue != sideAppGrabberTongue_ && tongue != sideSwitcherGrabberTongue_))
        return false;
    auto controller = tongue == sideAppGrabberTongue_ ? owner_->primaryLayoutElementController() : owner_->sideLayoutElementController();
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller);
    auto application = container ? container->application() : nullptr;
    return application && application->wantsTwoStepNotificationCenterReveal();
}

bool HTMainDisplaySceneLayoutGestureManager::grabberTongueRequiredOutsideGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>& tongue)
{
    return tongue == sideAppGrabberTongue_;
}

std::optional<double> HTMainDisplaySceneLayoutGestureManager::grabberTongueCenterOnEdge(const std::shared_ptr<HTGrabberTongue>& tongue)
{
    if (tongue == sideAppGrabberTongue_)
        return adornmentView_ ? adornmentView_->bounds().size.height / 2 : 0;
    if (tongue == sideSwitcherGrabberTongue_) {
        auto side = containerForRole(HTLayoutRoleSide);
        if (!side || !owner_)
            return 0;
        // The container frame goes to window coordinates first and then into the layout's space,
        // since the centre is measured along the layout's own edge. A frame at x 704 with width
        // 320 gives 864.
        const FNRect inWindow = side->superview() ? side->superview()->convertRectToView(side->frame(), nullptr) : side->frame();
        const FNRect frame = owner_->coordinateSpace()->convertRectFromCoordinateSpace(inWindow, nullptr);
        return frame.origin.x + frame.size.width / 2;
    }
    return 0;
}

std::optional<double> HTMainDisplaySceneLayoutGestureManager::grabberTongueWidthOfGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>& tongue)
{
    // The setting is doubled to cover both sides of the grabber, so a value of 60 gives a region
    // 120 wide.
    if (tongue == sideAppGrabberTongue_)
        return 2.0 * mosaicSettings()->spaceAroundSideGrabberToAllowPullIn();
    return 100;
}

// The active length follows the object the tongue belongs to: the full height of the adornment
// view for the side app, the side container's width for the switcher. A missing view or container
// gives 0, leaving no active edge.
std::optional<double> HTMainDisplaySceneLayoutGestureManager::grabberTongueWidthOfActiveEdge(const std::shared_ptr<HTGrabberTongue>& tongue)
{
    if (tongue == sideAppGrabberTongue_)
        return adornmentView_ ? adornmentView_->bounds().size.height : 0;
    if (tongue == sideSwitcherGrabberTongue_) {
        auto side = containerForRole(HTLayoutRoleSide);
        if (!side || !owner_)
            return 0;
        const FNRect inWindow = side->superview() ? side->superview()->convertRectToView(side->frame(), nullptr) : side->frame();
        return owner_->coordinateSpace()->convertRectFromCoordinateSpace(inWindow, nullptr).size.width;
    }
    return 100;
}

void HTMainDisplaySceneLayoutGestureManager::grabberTongueBeganPullingWithDistanceAndVelocity(
    const std::shared_ptr<HTGrabberTongue>& tongue, double, double)
{
    if (tongue == sideAppGrabberTongue_) {
        auto remembered = rememberedSideAppIdentifier();
        auto state = owner_ ? owner_->layoutState() : nullptr;
        auto primary = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
        // The app already in the primary role cannot also be pulled in at the side. If the
        // remembered app is the primary one, or none is remembered, the pull brings the side
        // switcher instead.
        const bool sideSwitcher = !remembered || (primary && primary->identifier() == *remembered);
        if (sideSwitcher && !sideSwitcherAvailable())
            return;
        _sideAppRevealGestureBeganForActivationOfSideSwitcher(true, sideSwitcher);
    } else if (tongue == sideSwitcherGrabberTongue_) {
        _sideSwitcherRevealGestureBegan();
    }
}

void HTMainDisplaySceneLayoutGestureManager::grabberTongueUpdatedPullingWithDistanceAndVelocity(
    const std::shared_ptr<HTGrabberTongue>& tongue, double distance, double)
{
    if (tongue == sideAppGrabberTongue_)
        _sideAppRevealGestureUpdatedWithDistance(static_cast<float>(distance));
    else if (tongue == sideSwitcherGrabberTongue_)
        _sideSwitcherRevealGestureUpdatedWithDistance(static_cast<float>(distance));
}

void HTMainDisplaySceneLayoutGestureManager::grabberTongueEndedPullingWithDistanceAndVelocity(
    const std::shared_ptr<HTGrabberTongue>& tongue, double distance, double velocity)
{
    if (tongue == sideAppGrabberTongue_)
        _finishSideAppRevealGestureWithVelocityDistanceForActivation(static_cast<float>(velocity), static_cast<float>(distance), true);
    else if (tongue == sideSwitcherGrabberTongue_)
        _finishSideSwitcherRevealGestureWithVelocityDistance(static_cast<float>(velocity), static_cast<float>(distance));
}

// A cancelled pull counts as a quick pull back.
void HTMainDisplaySceneLayoutGestureManager::grabberTongueCanceledPullingWithDistanceAndVelocity(
    const std::shared_ptr<HTGrabberTongue>& tongue, double distance, double)
{
    // The real velocity is dropped and -100 passed in its place, while the distance is kept, so
    // cancelled and ended pulls share one finishing path.
    grabberTongueEndedPullingWithDistanceAndVelocity(tongue, distance, -100);
}

void HTMainDisplaySceneLayoutGestureManager::grabberTongueWillPresent(const std::shared_ptr<HTGrabberTongue>&)
{
    // The adornment container is laid out just before the tongue appears, so the tongue is shown
    // against current geometry.
    if (owner_)
        owner_->_layoutAdornmentContainer();
}

// Press feedback.

void HTMainDisplaySceneLayoutGestureManager::_sideSwitcherLongPress(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // The grabber stays pressed while a side switcher reveal is active, even if the press
    // recogniser itself has stopped tracking because the pull took over.
    const bool pressed = HTLayoutGestureIsTracking(recognizer) || sideSwitcherRevealGestureIsActive_ || sideSwitcherRevealGestureAsOverlayIsActive_;
    auto side = containerForRole(HTLayoutRoleSide);
    if (!side)
        return;
    PWView::animateWithDurationAnimations(0.2, [side, pressed] { side->adornmentView()->setSideSwitcherGrabberPressed(pressed); });
}

// Began and Changed count as tracking. A null recogniser is read as Possible and so gives false,
// which lets callers pass a recogniser that may not exist.
bool HTLayoutGestureIsTracking(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    const auto state = recognizer ? recognizer->state() : PWGestureRecognizerState::Possible;
    return state == PWGestureRecognizerState::Began || state == PWGestureRecognizerState::Changed;
}
